#pragma once

#include <cstdint>

// One cell of the occupancy grid and its distance map.
struct GridCell {
    int32_t distance = -1;     // steps to the goal; 0 at the goal, -1 if blocked or unreached
    bool blocked = false;      // the cell centre lies inside a wall, or within the clearance
    bool inClearance = false;  // blocked only by the clearance kept from the walls
};
