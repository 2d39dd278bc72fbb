#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "planning/GridPlanner.h"
#include "planning/GridSpan.h"

// The textbook least-cost search, to hold the tools' planner against: a binary heap of
// (value, cell) pairs with lazy deletion, on the cells and costs a plan has marked, with the
// planner's step costs and corner rule. Returns each cell's value at i·n + j, -1 where blocked
// or unreached.
inline std::vector<int32_t> heapDijkstra(ConstGridView marked, CellIndex goal, int32_t neighbours) {
    const int32_t n = marked.size();
    std::vector<int32_t> value(size_t(n) * size_t(n), -1);
    using Entry = std::pair<int32_t, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    value[size_t(goal.i) * n + goal.j] = 0;
    heap.push({0, goal.i * n + goal.j});
    static const CellIndex kSteps[8] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                        {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    while (!heap.empty()) {
        const auto [d, k] = heap.top();
        heap.pop();
        if (d != value[size_t(k)]) continue;
        const CellIndex c{k / n, k % n};
        for (int s = 0; s < (neighbours == 8 ? 8 : 4); ++s) {
            const CellIndex m{c.i + kSteps[s].i, c.j + kSteps[s].j};
            if (!marked.isFree(m.i, m.j)) continue;
            if (s >= 4 && !(marked.isFree(m.i, c.j) && marked.isFree(c.i, m.j))) continue;
            const int32_t length = s >= 4 ? GridPlanner::kDiagonalStep : GridPlanner::kEdgeStep;
            // A way to the goal that steps from m into c enters c.
            const int32_t next = d + length * marked.at(c.i, c.j).cost;
            int32_t& v = value[size_t(m.i) * n + m.j];
            if (v == -1 || next < v) {
                v = next;
                heap.push({next, m.i * n + m.j});
            }
        }
    }
    return value;
}
