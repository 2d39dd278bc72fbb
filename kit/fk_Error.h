#pragma once

#include <functional>
#include <string>

// The kit's error channel. A refused operation changes nothing and reports here;
// by default one line goes to standard error. Tests replace the handler to capture reports.
struct fk_ErrorReport {
    std::string className;
    std::string functionName;
    std::string message;
};

using fk_ErrorHandler = std::function<void(const fk_ErrorReport&)>;

void fk_PutError(const std::string& className, const std::string& functionName,
                 const std::string& message);

// Installs a handler (an empty one restores the default) and returns the previous one.
fk_ErrorHandler fk_SetErrorHandler(fk_ErrorHandler handler);
