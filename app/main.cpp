// The planning demo: a ball on a floor with an L-shaped wall, a distance map laid over the
// floor, and a frame loop in which Enter steps the ball from rest to seeking the goal
// directly (it gets stuck on the wall) to descending the map around the wall. Arguments are
// ignored, except --capture FILE.ppm --after N (see FrameCapture).

#include <iostream>
#include <optional>
#include <vector>

#include "app/DemoProgram.h"
#include "loop/RunGuarded.h"

int main(int argc, char** argv) {
    std::optional<FrameCapture> capture;
    std::vector<const char*> ignored;
    if (!captureFromCommandLine(argc, argv, "planning_demo", std::cerr, capture, ignored)) return 2;
    return runGuarded([&capture] { return runDemo<>(capture ? &*capture : nullptr); }, std::cerr);
}
