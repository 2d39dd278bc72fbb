/*
 * Runs the search methods on a detached thread that shares no grid data with its owner. start()
 * brings the cost copy up to date and moves it, with the search buffers, into the thread; the
 * results carry both back through a promise, and take() or wait() puts them in place for the next
 * run. Cells noted as changed during a run stay noted, and are copied again when the next one
 * starts.
 */
#include "explorer/live_pass/BackgroundSearch.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "planning/search/GridSearch.h"
#include "planning/search/SearchGrid.h"
#include "platform/ThreadPriority.h"

std::atomic<int32_t> BackgroundSearch::alive_{0};

// What a run reads and searches with: the costs' copy (i·n + j) and the searches' buffers.
struct BackgroundSearch::Buffers {
    std::vector<uint8_t> costs;
    GridSearch search;
};

BackgroundSearch::~BackgroundSearch() {
    // The thread owns its copy and its buffers: it is told to stop and left to free them.
    if (cancel_) cancel_->store(true);
}

void BackgroundSearch::copy(ConstGridView grid) {
    const int32_t n = grid.size();
    // Marking every cell as changed makes update() copy the whole grid even when the size is the
    // same.
    changed_ = {0, n - 1, 0, n - 1};
    update(grid);
}

void BackgroundSearch::update(ConstGridView grid) {
    const int32_t n = grid.size();
    if (!buffers_) buffers_ = std::make_shared<Buffers>();
    std::vector<uint8_t>& costs = buffers_->costs;
    CellRect cells = changed_;
    if (costs.size() != size_t(n) * size_t(n)) {
        costs.assign(size_t(n) * size_t(n), 0);
        cells = {0, n - 1, 0, n - 1};
    }
    changed_ = {};
    // The noted cells are clipped to the grid: with n = 100, rows -3 to 4 are copied as 0 to 4.
    for (int32_t i = std::max(cells.iFirst, 0); i <= std::min(cells.iLast, n - 1); ++i) {
        const GridCell* in = grid.cells() + size_t(i) * n;
        uint8_t* out = costs.data() + size_t(i) * n;
        for (int32_t j = std::max(cells.jFirst, 0); j <= std::min(cells.jLast, n - 1); ++j) {
            out[j] = SearchGrid::costOf(in[j]);
        }
    }
}

void BackgroundSearch::start(ConstGridView grid, const Question& question, uint64_t generation) {
    const GridGeometry geometry = grid.geometry();
    // Must come before the thread is made, which moves buffers_ away and leaves it null until the
    // results are collected.
    update(grid);
    std::promise<Results> promise;
    pending_ = promise.get_future();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // Counted before the thread exists, so a run shows in runsAlive() as soon as start() returns.
    ++alive_;
    // Everything the thread reads is its own: the copy, the question and the flag.
    std::thread([buffers = std::move(buffers_), geometry, question, generation, cancel = cancel_,
                 promise = std::move(promise)]() mutable {
        lowerThisThreadsPriority();  // the passes come first
        Results results;
        results.generation = generation;
        GridSearch& search = buffers->search;
        search.load(buffers->costs.data(), geometry, question.neighbours);
        for (size_t k = 0; k < kSearchMethodCount && !cancel->load(); ++k) {
            const SearchMethod& method = kSearchMethods[k];
            const SearchResult& r =
                search.run(method, question.start, question.goal, question.heuristic);
            results.methods.push_back({&method, r.ranAs, r.found, r.length, r.expansion.size(),
                                       r.milliseconds, r.corners});
            if (k == question.followed) results.followedExpansion = r.expansion;
        }
        // The buffers go into the results before these are published; from then on the thread no
        // longer touches them.
        results.buffers = std::move(buffers);
        promise.set_value(std::move(results));
        // Comes after the results are published, so runsAlive() may still count a run just
        // collected.
        --alive_;
    }).detach();
}

BackgroundSearch::Results BackgroundSearch::collected(Results results) {
    buffers_ = std::move(results.buffers);
    return results;
}

std::optional<BackgroundSearch::Results> BackgroundSearch::take() {
    // valid() is tested first because wait_for() needs a future that has a run behind it.
    if (!pending_.valid() ||
        pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return std::nullopt;
    }
    // get() leaves pending_ invalid, which turns running() false and lets the next run start.
    return collected(pending_.get());
}

BackgroundSearch::Results BackgroundSearch::wait() {
    // Blocks until the run ends, and needs one that was started and not yet taken.
    return collected(pending_.get());
}
