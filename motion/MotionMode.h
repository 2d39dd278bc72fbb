#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "motion/BallMotion.h"

// What the start ball does each pass, as a 32-bit value: 0 rest, 1 seek the goal, 2 descend
// the distance map (the demo's three, which Enter steps through), 3 follow a searched path (the
// tools' own: the explorer's runs and race).
enum class MotionMode : int32_t { kRest = 0, kSeekGoal = 1, kDescendMap = 2, kFollowPath = 3 };

// One row per mode, indexed by the mode's value; Enter steps through the rows it cycles, in
// order.
// Everything that runs, records, draws or reports the modes reads this table, so a new mode
// is one more row.
struct MotionModeRow {
    MotionMode mode;
    const char* name;      // one word, for reports and ids: "seek"
    const char* caption;   // how a picture's caption starts the mode's line: "Seek"
    const char* legend;    // what it does, for a legend: "seek the goal (mode 1)"
    const char* doing;     // what the ball does, for the help's Enter row: "seek the goal"
    const char* way;       // the way to the goal, for a picture's title: "seek it"
    uint32_t colour;       // 0xRRGGBB of its ball in a race and its path: never a wall's red, a
                           // ball's green or blue, or the floor's yellow
    uint32_t labelColour;  // 0xRRGGBB of text about it: a darker shade of the colour
    double labelDrop;      // how far below its path's end a plot writes where it ended: the
                           // seek's less, between the path and the wall it is pressed against
    // One pass of the ball; null for a ball at rest.
    void (*step)(fk_Model& ball, const MotionSurroundings& around);
    // Enter steps through this mode: the demo's three do, a mode of the tools alone does not.
    bool entered = true;
};

inline constexpr MotionModeRow kMotionModes[] = {
    {MotionMode::kRest, "rest", "Rest", "rest (mode 0)", "rest", "stay", 0x777777, 0x444444, 26,
     nullptr},
    {MotionMode::kSeekGoal, "seek", "Seek", "seek the goal (mode 1)", "seek the goal", "seek it",
     0xe07b00, 0xa35900, 20, seekGoalStep},
    {MotionMode::kDescendMap, "descent", "Descend", "descend the distance map (mode 2)",
     "descend the map", "descend the distance map", 0x7b3fa8, 0x5a2d7c, 26, descendMapStep},
    {MotionMode::kFollowPath, "follow", "Follow", "follow the searched path", "follow the path",
     "follow a path", 0xc2409b, 0x8f2d72, 26, followPathStep, false},
};
inline constexpr int32_t kMotionModeCount = int32_t(std::size(kMotionModes));

// The rows a reader of the table goes through: kMotionModes, or in a test another table with
// a mode of its own.
struct MotionModeList {
    const MotionModeRow* rows = kMotionModes;
    int32_t count = kMotionModeCount;

    const MotionModeRow* begin() const { return rows; }
    const MotionModeRow* end() const { return rows + count; }
    // The row of a mode, indexed by its value as in kMotionModes.
    const MotionModeRow& at(MotionMode mode) const { return rows[int32_t(mode)]; }
    // The modes that move the ball, in the table's order.
    int32_t movingCount() const {
        int32_t n = 0;
        for (const MotionModeRow& row : *this) n += row.step != nullptr ? 1 : 0;
        return n;
    }
};

constexpr const MotionModeRow& motionMode(MotionMode mode) {
    return kMotionModes[int32_t(mode)];
}

// The mode an Enter press leads to: rest → seek the goal → descend the map → rest, the modes
// Enter does not step through left out.
constexpr MotionMode next(MotionMode mode) {
    int32_t k = int32_t(mode);
    do {
        k = (k + 1) % kMotionModeCount;
    } while (!kMotionModes[k].entered);
    return MotionMode(k);
}
