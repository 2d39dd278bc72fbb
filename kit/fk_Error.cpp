/*
 * Passes each report to one process-wide handler, which at first prints to standard error.
 */
#include "kit/fk_Error.h"

#include <cstdio>
#include <utility>

namespace {

void writeToStandardError(const fk_ErrorReport& report) {
    std::fprintf(stderr, "%s::%s: %s\n", report.className.c_str(), report.functionName.c_str(),
                 report.message.c_str());
}

fk_ErrorHandler& currentHandler() {
    // Built on first use, so a report made during another file's static initialisation still finds
    // a handler.
    static fk_ErrorHandler handler = writeToStandardError;
    return handler;
}

}  // namespace

void fk_PutError(const std::string& className, const std::string& functionName,
                 const std::string& message) {
    currentHandler()({className, functionName, message});
}

fk_ErrorHandler fk_SetErrorHandler(fk_ErrorHandler handler) {
    // Calling an empty std::function throws, so one is never stored.
    if (!handler) handler = writeToStandardError;
    return std::exchange(currentHandler(), std::move(handler));
}
