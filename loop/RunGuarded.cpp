#include "loop/RunGuarded.h"

#include <exception>
#include <string>

namespace {

void report(std::ostream& err, std::string reason) {
    for (char& c : reason) {
        if (c == '\n' || c == '\r') c = ' ';  // one line, whatever the message holds
    }
    err << "planning_demo: stopped after an error: " << reason << std::endl;
}

}  // namespace

int runGuarded(const std::function<int()>& program, std::ostream& err) {
    // Without a handler, an exception calls std::terminate without unwinding: no destructor
    // would run and the timer-resolution request would stay.
    try {
        return program();
    } catch (const std::exception& e) {
        report(err, e.what());
    } catch (...) {
        report(err, "unknown exception");
    }
    return 1;
}
