/*
 * Runs one ball per moving mode over the same plan and walls. The constructor builds the lanes,
 * and start() gives each a fresh run. Each pass() then advances the runs not yet ended and adds to
 * their traces. A lane without a run has not started, and the queries at the end skip it.
 */
#include "explorer/live_pass/Race.h"

#include "explorer/plan_report/RunReport.h"

namespace {

float channel(uint32_t rgb, int shift) {
    // For 0xff8000 a shift of 8 leaves 0x80, so 128 / 255, about 0.5.
    return float((rgb >> shift) & 0xff) / 255.0f;
}

fk_Vector onFloor(const fk_Vector& p) {
    return {p.x, Race::kTraceHeight, p.z};
}

}  // namespace

Race::Race(const PlannedLayout& plan, ColliderSpan walls, fk_Sphere& ballShape,
           MotionModeList modes)
    : plan_(plan),
      modes_(modes),
      around_(surroundingsOf(plan, walls)),
      goalCell_(goalCellOf(plan)),
      ballShape_(ballShape) {
    for (const MotionModeRow& row : modes_) {
        // A mode without a step function cannot move a ball, so it gets no lane.
        if (!row.step) continue;
        auto lane = std::make_unique<Lane>();
        lane->row = &row;
        const float r = channel(row.colour, 16), g = channel(row.colour, 8),
                    b = channel(row.colour, 0);
        fk_Material material;
        material.setDiffuse(r, g, b);
        lane->ball.setMaterial(material);
        lane->ball.setSmoothMode(true);
        lane->ball.glMoveTo(plan.start);
        lane->trace.setShape(&lane->traceShape);
        lane->trace.setLineColor(r, g, b);
        lane->trace.setWidth(kTraceWidth);
        lanes_.push_back(std::move(lane));
    }
}

void Race::enterInto(fk_Scene& scene) {
    for (auto& lane : lanes_) scene.entryModel(&lane->trace);
    for (auto& lane : lanes_) scene.entryModel(&lane->ball);
}

void Race::start() {
    for (auto& lane : lanes_) {
        lane->traceShape.allClear();
        lane->run.emplace(*lane->row, lane->ball, plan_.start, goalCell_);
        lane->ball.setScale(kBallScale);   // after the run's fresh placement
        lane->ball.setShape(&ballShape_);  // shown from now on
    }
}

void Race::pass(std::ostream& report) {
    for (auto& lane : lanes_) {
        // Skipping ended runs also means that each end is reported only once, in the pass that
        // reaches it.
        if (!lane->run || lane->run->ended()) continue;
        const fk_Vector from = lane->ball.getPosition();
        lane->run->pass(around_);
        const fk_Vector to = lane->ball.getPosition();
        // A ball that stayed put adds no zero-length line to its trace.
        if (!(to == from)) lane->traceShape.pushLine(onFloor(from), onFloor(to));
        if (lane->run->ended()) {
            reportRun(report, lane->run->record(), plan_.goal, modes_);
            report.flush();
        }
    }
}

bool Race::running() const {
    for (const auto& lane : lanes_) {
        if (lane->run && !lane->run->ended()) return true;
    }
    return false;
}

void Race::addBallCentres(std::vector<fk_Vector>& centres) const {
    for (const auto& lane : lanes_) {
        if (lane->run) centres.push_back(lane->ball.getPosition());
    }
}

std::vector<const RecordedRun*> Race::runs() const {
    std::vector<const RecordedRun*> runs;
    for (const auto& lane : lanes_) {
        if (lane->run) runs.push_back(&lane->run->record());
    }
    return runs;
}

void Race::replanned() {
    // The surroundings are taken from the plan again, with the same walls, before start() so that
    // the new runs pass through the repaired map.
    around_ = surroundingsOf(plan_, around_.walls);
    // Only start() fills the runs, so a race never started stays hidden, while one already
    // finished runs again.
    if (!runs().empty()) start();
}
