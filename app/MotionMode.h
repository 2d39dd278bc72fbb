#pragma once

#include <cstdint>

// What the start ball does each pass, as a 32-bit value: 0 rest, 1 seek the goal, 2 descend
// the distance map.
enum MotionMode : int32_t { MODE_REST = 0, MODE_SEEK_GOAL = 1, MODE_DESCEND_MAP = 2 };

// The mode an Enter press leads to: rest → seek the goal → descend the map → rest.
constexpr MotionMode next(MotionMode mode) {
    switch (mode) {
        case MODE_REST:
            return MODE_SEEK_GOAL;
        case MODE_SEEK_GOAL:
            return MODE_DESCEND_MAP;
        case MODE_DESCEND_MAP:
            break;
    }
    return MODE_REST;
}
