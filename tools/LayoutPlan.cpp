#include "tools/LayoutPlan.h"

#include "app/DistanceMap.h"
#include "platform/TimerServices.h"
#include "tools/RunReport.h"

Trajectories planAndReport(World& world, std::ostream& text, FILE* formatted) {
    Trajectories t = describeWorld(world);
    // The demo's planning stage, with each ball standing for the cell that holds it, as in
    // exploreLayout.
    const GridGeometry geometry = t.map.view().geometry();
    WavefrontQueue queue;
    planDistanceMap(t.map.view(), queue, world.wallColliders(), centreOfCellAt(geometry, t.start),
                    centreOfCellAt(geometry, t.goal), systemTimerServices(), text, formatted);
    recordRuns(t, world.wallColliders());
    text << '\n';
    reportPlan(text, t);
    for (const RecordedRun& run : t.runs) reportRun(text, run, t.goal);
    text << std::flush;
    return t;
}
