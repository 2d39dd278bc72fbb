// Jump point search on a grid where every free cell costs 1: A* over the few cells where an
// optimal path may have to turn, found by scanning straight and diagonal lines instead of
// queueing every cell of them.
//
// It prunes by a canonical order among the equally short paths and keeps one of each family:
// with 8 neighbours, diagonal steps before edge steps; with 4, steps along i before steps
// along j. A path may then turn away from a straight line only past the end of an obstacle
// beside it (a forced neighbour), and leave a diagonal (with 4 neighbours, a line along i) at
// any cell whose straight scans find something. Our corner rule (a diagonal step needs both
// edge neighbours beside it free) means a diagonal never has forced neighbours: the cell a
// detour around a corner would save is always reached as cheaply by an edge step first.
// Every path it keeps is as short as the shortest, so the result is optimal; the tests hold it
// against the least-cost field on random layouts.

#include "planning/GridPlanner.h"
#include "planning/search/Heuristic.h"
#include "planning/search/SearchMethod.h"

namespace {

// The scans, on the grid's bordered array: a blocked ring stops every line at the edge.
class JumpScan {
  public:
    JumpScan(const SearchGrid& grid, int32_t goal)
        : costs_(grid.costs()),
          lines_(grid.lines()),
          stride_(grid.stride()),
          goal_(goal),
          goalRow_(goal / grid.stride()),
          goalColumn_(goal % grid.stride()) {}

    // Along `step` (an edge step) from `c`: the first cell that is the goal or has a forced
    // neighbour, a side that opens where the cell before it had that side blocked; -1 when a
    // blocked cell comes first. Among obstacles most scans end within a few cells, taken
    // here one by one; a longer line is left to its bits.
    int32_t straight(int32_t c, int32_t step) const {
        const int32_t side = step == 1 || step == -1 ? stride_ : 1;
        for (int32_t k = 0; k < kCellByCell; ++k) {
            const int32_t before = c;
            c += step;
            if (!free(c)) return -1;
            if (c == goal_) return c;
            if ((free(c + side) && !free(before + side)) ||
                (free(c - side) && !free(before - side))) {
                return c;
            }
        }
        return alongLine(c, step);
    }

    // Along the diagonal di + dj (di = ±stride, dj = ±1), with our corner rule: the first cell
    // that is the goal or from which a straight scan along di or dj finds a cell; -1 when the
    // line is blocked first.
    int32_t diagonal(int32_t c, int32_t di, int32_t dj) const {
        for (;;) {
            if (!free(c + di) || !free(c + dj)) return -1;
            c += di + dj;
            if (!free(c)) return -1;
            if (c == goal_) return c;
            if (straight(c, di) >= 0 || straight(c, dj) >= 0) return c;
        }
    }

    // With 4 neighbours, along i (di = ±stride): the first cell that is the goal or from which
    // a scan along j either way finds a cell; -1 when blocked first.
    int32_t alongI(int32_t c, int32_t di) const {
        for (;;) {
            c += di;
            if (!free(c)) return -1;
            if (c == goal_) return c;
            if (straight(c, 1) >= 0 || straight(c, -1) >= 0) return c;
        }
    }

    bool free(int32_t c) const { return costs_[c] != 0; }

  private:
    static constexpr int32_t kCellByCell = 4;

    // straight()'s scan from `c` on: the line's bits find its first blocked or forced cell a
    // word at a time; the goal is met first if it lies before that cell or on it.
    int32_t alongLine(int32_t c, int32_t step) const {
        const bool alongRow = step == 1 || step == -1, forward = step > 0;
        const int32_t row = c / stride_, column = c % stride_;
        const int32_t line = alongRow ? row : column, from = alongRow ? column : row;
        bool blocked = false;
        const int32_t stop = lines_.firstStop(alongRow, line, from, forward, &blocked);
        if ((alongRow ? goalRow_ : goalColumn_) == line) {
            const int32_t goalAt = alongRow ? goalColumn_ : goalRow_;
            if (forward ? goalAt > from && goalAt <= stop : goalAt < from && goalAt >= stop) {
                return goal_;
            }
        }
        if (blocked) return -1;
        return c + step * (forward ? stop - from : from - stop);
    }

    const uint8_t* costs_;
    const LineBits& lines_;
    int32_t stride_, goal_, goalRow_, goalColumn_;
};

int32_t sign(int32_t v) {
    return (v > 0) - (v < 0);
}

// The search proper: each jump point found from `from` is queued at its cost so far.
class JumpPointSearch {
  public:
    JumpPointSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w)
        : grid_(grid), scan_(grid, r.goal), estimate_(r.heuristic, grid, r.goal), w_(w) {}

    bool run(const SearchRequest& r) {
        SearchHeap& heap = w_.heap();
        w_.reach(r.start, 0, r.start);
        const int32_t h0 = estimate_(r.start);
        heap.push(SearchHeap::key(h0, h0), r.start, 0);
        while (!heap.empty()) {
            const SearchHeap::Entry e = heap.pop();
            if (e.value != w_.value(e.cell)) continue;  // queued again since at a lower cost
            w_.expand(e.cell);
            if (e.cell == r.goal) return true;
            if (grid_.neighbours() == 8) {
                successors8(e.cell);
            } else {
                successors4(e.cell);
            }
        }
        return false;
    }

  private:
    // The direction c was reached in, as (di, dj) of -1, 0, 1; (0, 0) at the start.
    void arrival(int32_t c, int32_t* di, int32_t* dj) const {
        const CellIndex at = grid_.cellOf(c), from = grid_.cellOf(w_.parent(c));
        *di = sign(at.i - from.i);
        *dj = sign(at.j - from.j);
    }

    void successors8(int32_t c) {
        const int32_t s = grid_.stride();
        int32_t di, dj;
        arrival(c, &di, &dj);
        if (di == 0 && dj == 0) {
            for (const int32_t a : {-s, s}) add(c, scan_.straight(c, a));
            for (const int32_t b : {-1, 1}) add(c, scan_.straight(c, b));
            for (const int32_t a : {-s, s}) {
                for (const int32_t b : {-1, 1}) add(c, scan_.diagonal(c, a, b));
            }
        } else if (di != 0 && dj != 0) {
            add(c, scan_.straight(c, di * s));
            add(c, scan_.straight(c, dj));
            add(c, scan_.diagonal(c, di * s, dj));
        } else if (di != 0) {
            add(c, scan_.straight(c, di * s));
            for (const int32_t side : {-1, 1}) {
                if (!scan_.free(c + side) || scan_.free(c - di * s + side)) continue;
                add(c, scan_.straight(c, side));
                add(c, scan_.diagonal(c, di * s, side));
            }
        } else {
            add(c, scan_.straight(c, dj));
            for (const int32_t side : {-s, s}) {
                if (!scan_.free(c + side) || scan_.free(c - dj + side)) continue;
                add(c, scan_.straight(c, side));
                add(c, scan_.diagonal(c, side, dj));
            }
        }
    }

    void successors4(int32_t c) {
        const int32_t s = grid_.stride();
        int32_t di, dj;
        arrival(c, &di, &dj);
        if (dj == 0) {
            // The start, or along i: on along i, or turn along j either way.
            if (di == 0) {
                for (const int32_t a : {-s, s}) add(c, scan_.alongI(c, a));
            } else {
                add(c, scan_.alongI(c, di * s));
            }
            for (const int32_t b : {-1, 1}) add(c, scan_.straight(c, b));
        } else {
            // Along j: on, or along i where the side opens past a blocked one.
            add(c, scan_.straight(c, dj));
            for (const int32_t side : {-s, s}) {
                if (scan_.free(c + side) && !scan_.free(c - dj + side)) {
                    add(c, scan_.alongI(c, side));
                }
            }
        }
    }

    // Queues jump point `next` (none when -1) as reached from c along a straight or diagonal
    // line of free cells, each step of cost 1.
    void add(int32_t c, int32_t next) {
        if (next < 0) return;
        const CellIndex a = grid_.cellOf(c), b = grid_.cellOf(next);
        const int32_t di = std::abs(b.i - a.i), dj = std::abs(b.j - a.j);
        const int32_t value =
            w_.value(c) + (di != 0 && dj != 0 ? GridPlanner::kDiagonalStep * di
                                              : GridPlanner::kEdgeStep * (di + dj));
        if (w_.visited(next) && w_.value(next) <= value) return;
        w_.reach(next, value, c);
        const int32_t h = estimate_(next);
        w_.heap().push(SearchHeap::key(value + h, h), next, value);
    }

    const SearchGrid& grid_;
    JumpScan scan_;
    Heuristic estimate_;
    SearchWorkspace& w_;
};

}  // namespace

bool jumpPointSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w) {
    return JumpPointSearch(grid, r, w).run(r);
}
