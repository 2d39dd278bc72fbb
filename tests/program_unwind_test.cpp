// A failure during the program's set-up unwinds what was built, in reverse order, releases the
// timer-resolution request, and ends the program with one line on stderr and exit code 1.

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DemoProgram.h"
#include "loop/RunGuarded.h"

namespace {

// The frame-rate controller's request for a fine timer shows as the thread's timer slack.
long timerSlack() {
    return prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
}

enum class FailAt { BuildingTheViewer, HookingUp };

struct Failure {
    const char* name;
    FailAt where;
    void (*thrower)();
    const char* line;  // what the program writes to stderr
};

std::vector<std::string> events;  // what the probes saw, in order
const Failure* failure = nullptr;

// Records its construction and destruction with the timer slack of that moment.
struct Probe {
    explicit Probe(const char* name) : name(name) { note("built"); }
    ~Probe() { note("destroyed"); }
    void note(const char* what) const {
        events.push_back(std::string(name) + " " + what +
                         (timerSlack() == 1 ? ", timer held" : ", timer free"));
    }
    const char* name;
};

// The program's own viewer (kit window, frame-rate controller on the system timer, guide grid,
// mouse camera) between two probes: one built before it and one after. Throws where the case
// says.
struct ProbedViewer : Probe, DemoWindow<> {
    explicit ProbedViewer(fk_Model& camera) : Probe("before"), DemoWindow<>(camera) {
        if (failure->where == FailAt::BuildingTheViewer) failure->thrower();
    }
    void hookUp(fk_Scene& scene) {
        DemoWindow<>::hookUp(scene);
        events.push_back("hook-up");
        if (failure->where == FailAt::HookingUp) failure->thrower();
    }
    Probe after{"after"};
};

const Failure kFailures[] = {
    {"allocation failure while the viewer is built", FailAt::BuildingTheViewer,
     [] { throw std::bad_alloc(); }, "planning_demo: stopped after an error: std::bad_alloc\n"},
    {"error over two lines at the hook-up, after the planning", FailAt::HookingUp,
     [] { throw std::runtime_error("first\nsecond"); },
     "planning_demo: stopped after an error: first second\n"},
    {"something that is not an exception class", FailAt::HookingUp, [] { throw 42; },
     "planning_demo: stopped after an error: unknown exception\n"},
};

TEST(ProgramUnwindTest, AFailureUnwindsInReverseOrderAndEndsWithOneLine) {
    const long slackBefore = timerSlack();
    ASSERT_NE(slackBefore, 1) << "the test needs the default timer slack to tell the request";
    for (const Failure& f : kFailures) {
        SCOPED_TRACE(f.name);
        failure = &f;
        events.clear();
        std::ostringstream err;

        testing::internal::CaptureStdout();  // the planning stage's console output
        const int code = runGuarded([] { return runDemo<ProbedViewer>(); }, err);
        const std::string console = testing::internal::GetCapturedStdout();

        EXPECT_EQ(code, 1);
        EXPECT_EQ(err.str(), f.line);
        std::vector<std::string> expected = {"before built, timer free", "after built, timer held"};
        if (f.where == FailAt::HookingUp) {
            expected.push_back("hook-up");
            EXPECT_NE(console.find("Used time to create the distance map: "), std::string::npos);
        } else {
            EXPECT_EQ(console, "") << "the planning ran although the set-up had failed";
        }
        // The later probe goes first, while the request is still held; the frame-rate
        // controller between them releases it; the earlier probe goes last.
        expected.push_back("after destroyed, timer held");
        expected.push_back("before destroyed, timer free");
        EXPECT_EQ(events, expected);
        EXPECT_EQ(timerSlack(), slackBefore) << "the timer-resolution request was not released";
    }
}

TEST(ProgramUnwindTest, ANormalEndKeepsItsExitCodeAndWritesNothing) {
    std::ostringstream err;
    EXPECT_EQ(runGuarded([] { return 0; }, err), 0);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
