#pragma once

#include <cstdint>

// One cell of the occupancy grid and its distance map.
struct GridCell {
    int32_t distance = -1;     // steps to the goal (on a least-cost field, the least cost in
                               // fixed point); 0 at the goal, -1 if blocked or unreached
    bool blocked = false;      // the cell centre lies inside a wall, or within the clearance
    bool inClearance = false;  // blocked only by the clearance kept from the walls
    uint8_t cost = 1;          // what entering the cell costs: its zones' and inflation's
    uint8_t zoneCost = 0;      // the highest cost of the zones holding its centre; 0 in none
};
