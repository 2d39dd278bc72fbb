#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "planning/CellRect.h"
#include "planning/GridSpan.h"
#include "planning/Layout.h"
#include "planning/search/SearchMethod.h"

// Every search method run on a thread of its own over a copy of what the searches read of a
// plan (each cell's cost, 0 where blocked: 1 byte a cell), so that a drag on a large grid goes
// on while they run. The copy and the searches' buffers go to each run and come back with its
// results, so that a run allocates nothing once they have grown; before the next, only the
// cells changed since are copied again. Made for one stage: its destructor never waits for a
// run, which stops after the method it is in and frees what it held.
class BackgroundSearch {
    struct Buffers;

  public:
    // What one method found, as the view shows it.
    struct Found {
        const SearchMethod* method;
        const char* ranAs;
        bool found;
        double length;  // world units
        size_t expanded;
        double milliseconds;
        std::vector<FloorPoint> corners;
    };
    // One run: every method in the table's order, the cells the followed one took, and the
    // number the run was started with.
    struct Results {
        uint64_t generation = 0;
        std::vector<Found> methods;
        std::vector<int32_t> followedExpansion;  // i·n + j
        std::shared_ptr<Buffers> buffers;        // handed back for the next run
    };
    // What every run searches: from the start's cell to the goal's under the plan's rules.
    struct Question {
        CellIndex start, goal;
        SearchHeuristic heuristic;
        int32_t neighbours;
        size_t followed;  // the index in kSearchMethods whose expansion is kept
    };

    BackgroundSearch() = default;
    BackgroundSearch(const BackgroundSearch&) = delete;
    BackgroundSearch& operator=(const BackgroundSearch&) = delete;
    ~BackgroundSearch();

    // Copies the whole grid now, where a pass would wait for it: what the first run reads.
    void copy(ConstGridView grid);
    // Notes that the plan's cells in `changed` may differ from the last run's copy.
    void changed(const CellRect& cells) { changed_ = changed_.joined(cells); }
    // Whether a run was started and its results not taken yet.
    bool running() const { return pending_.valid(); }
    // Starts a run on the plan's grid as it is; no run may be going on.
    void start(ConstGridView grid, const Question& question, uint64_t generation);
    // The finished run's results, without waiting; none while it runs or none was started.
    std::optional<Results> take();
    // The started run's results once it has finished: for tests, which must not sleep.
    Results wait();

    // Runs going on, here or after their owner was destroyed: for tests of the tear-down.
    static int32_t runsAlive() { return alive_.load(); }

  private:
    // The cells changed since the last copy copied again, or the whole grid when its size
    // changed.
    void update(ConstGridView grid);
    // The copy back from a run.
    Results collected(Results results);

    std::shared_ptr<Buffers> buffers_;  // with the run while one goes on
    CellRect changed_;                  // cells changed since the copy was made
    std::future<Results> pending_;
    std::shared_ptr<std::atomic<bool>> cancel_;  // set when the run's results are not wanted

    static std::atomic<int32_t> alive_;
};
