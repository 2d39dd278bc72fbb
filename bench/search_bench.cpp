// Search benchmark, our side of the comparison with PathFinding.js that bench/search_bench.py
// drives: reads each grid's mask, runs every method of kSearchMethods with 4 and 8 neighbours
// from cell (0, 0) to cell (n − 1, n − 1), and prints one line a case:
//
//   grid=NAME neighbours=K method=M ms=A length=L expanded=E
//
// A is the median time of GridSearch::run alone (at least R runs, more for a fast search); the
// grid is loaded before the timing, as the peer builds its grid before its own. L is the
// path's length in cells (an edge step 1, a diagonal √2, an any-angle segment its Euclidean
// length), "-" when none was found; E the cells taken from the open list.
//
// A mask is n² bytes, cell (i, j) at i·n + j, nonzero where blocked; the driver writes it and
// the peer reads the same file (cell (i, j) is its node x = j, y = i).
//
// Usage: search_bench [--repeats R] NAME=MASK ...    (default 5)

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/MedianTime.h"
#include "planning/SizedGrid.h"
#include "planning/search/GridSearch.h"

namespace {

// The mask's bytes, or empty when the file cannot be read or is no square.
std::vector<uint8_t> readMask(const std::string& path, int32_t* side) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    const auto n = int32_t(std::lround(std::sqrt(double(bytes.size()))));
    if (bytes.empty() || size_t(n) * size_t(n) != bytes.size()) return {};
    *side = n;
    return bytes;
}

void runGrid(const std::string& name, const std::vector<uint8_t>& mask, int32_t n, int repeats) {
    // Unit cells: the world's lengths are the lengths in cells.
    SizedGrid grid(GridGeometry{n, 1.0});
    GridCell* cells = grid.view().cells();
    for (size_t k = 0; k < mask.size(); ++k) cells[k].blocked = mask[k] != 0;
    const CellIndex start{0, 0}, goal{n - 1, n - 1};
    GridSearch search;
    for (const int32_t neighbours : {4, 8}) {
        search.load(grid.view(), neighbours);
        for (const SearchMethod& method : kSearchMethods) {
            const double ms = medianMilliseconds(repeats, [&] { search.run(method, start, goal); });
            const SearchResult& result = search.run(method, start, goal);
            char length[32] = "-";
            if (result.found) std::snprintf(length, sizeof length, "%.3f", result.length);
            std::printf("grid=%s neighbours=%d method=%s ms=%.4f length=%s expanded=%zu\n",
                        name.c_str(), neighbours, method.name, ms, length, result.expansion.size());
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int repeats = 5;
    std::vector<std::pair<std::string, std::string>> grids;
    for (int k = 1; k < argc; ++k) {
        const char* eq = std::strchr(argv[k], '=');
        if (std::strcmp(argv[k], "--repeats") == 0 && k + 1 < argc) {
            repeats = std::atoi(argv[++k]);
        } else if (eq != nullptr && eq != argv[k]) {
            grids.emplace_back(std::string(argv[k], size_t(eq - argv[k])), std::string(eq + 1));
        } else {
            std::fprintf(stderr, "usage: search_bench [--repeats R] NAME=MASK ...\n");
            return 2;
        }
    }
    if (grids.empty() || repeats < 1) {
        std::fprintf(stderr, "usage: search_bench [--repeats R] NAME=MASK ...\n");
        return 2;
    }
    for (const auto& [name, path] : grids) {
        int32_t n = 0;
        const std::vector<uint8_t> mask = readMask(path, &n);
        if (mask.empty()) {
            std::fprintf(stderr, "search_bench: %s is no square mask of bytes\n", path.c_str());
            return 1;
        }
        runGrid(name, mask, n, repeats);
    }
    return 0;
}
