// Draws the start ball's paths in both moving modes, recorded from the demo's own world and
// motion code, into one SVG file (the first argument, docs/images/trajectories.svg if none).

#include <cstdio>
#include <fstream>
#include <iostream>

#include "kit/fk_Material.h"
#include "tools/TrajectoryPlot.h"
#include "tools/TrajectoryRecorder.h"

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "docs/images/trajectories.svg";
    fk_InitMaterial();
    const Trajectories t = recordTrajectories();

    std::ofstream file(path);
    file << trajectorySvg(t);
    file.close();
    if (!file) {
        std::cerr << "trajectory_plot: cannot write " << path << '\n';
        return 1;
    }
    const fk_Vector& seekEnd = t.seek.back();
    const fk_Vector& descentEnd = t.descent.back();
    std::printf("seek: %zu passes, ends at (%.2f, %.2f)\n", t.seek.size() - 1, seekEnd.x,
                seekEnd.z);
    std::printf("descent: %zu passes, ends at (%.2f, %.2f)\n", t.descent.size() - 1, descentEnd.x,
                descentEnd.z);
    std::printf("wrote %s\n", path);
    return 0;
}
