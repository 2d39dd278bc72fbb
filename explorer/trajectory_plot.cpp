// Draws the start ball's paths in both moving modes, recorded from the demo's own world and
// motion code, into one SVG file (the first argument, docs/images/trajectories.svg if none).

#include <cstdio>
#include <fstream>
#include <iostream>

#include "explorer/trajectory/TrajectoryPlot.h"
#include "explorer/trajectory/TrajectoryRecorder.h"

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "docs/images/trajectories.svg";
    const PlannedLayout t = recordTrajectories();

    std::ofstream file(path);
    file << trajectorySvg(t);
    file.close();
    if (!file) {
        std::cerr << "trajectory_plot: cannot write " << path << '\n';
        return 1;
    }
    for (const RecordedRun& run : t.runs) {
        std::printf("%s: %zu passes, ends at (%.2f, %.2f)\n", motionMode(run.mode).name,
                    run.passes(), run.path.back().x, run.path.back().z);
    }
    std::printf("wrote %s\n", path);
    return 0;
}
