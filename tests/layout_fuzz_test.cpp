// The layout explorer fed random byte strings and random mutations of the example layouts:
// whatever the input, it must end with exit code 0 (run) or 2 (refused), without a crash or, in
// the sanitized build, a sanitizer report. Bounded in time (LAYOUT_FUZZ_SECONDS, default 20);
// the seed (LAYOUT_FUZZ_SEED) and the figures are printed, so a failure can be replayed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "explorer/plan_report/ExplorerCommand.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and odd bytes as they are on disk. A file that can't be opened gives
// an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A variable that is set but holds no number reads as 0, not as the fallback: a time budget of 0
// runs no input, and the closing checks then fail.
double envNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v ? std::atof(v) : fallback;
}

// Tokens that make a mutation land on the reader's checks rather than on the TOML parser.
const char* const kTokens[] = {
    "[[wall]]\n",
    "[grid]\n",
    "cells = ",
    "cell_size = ",
    "centre = ",
    "size = ",
    "turn = ",
    "start = ",
    "goal = ",
    "center = ",
    "[",
    "]",
    ",",
    "=",
    "\"",
    "\n",
    "#",
    "nan",
    "-nan",
    "inf",
    "-inf",
    "1e308",
    "-1e308",
    "1e-308",
    "0",
    "-0.0",
    "-1",
    "32",
    "33",
    "100",
    "100.5",
    "9223372036854775807",
    "-9223372036854775808",
    "19.999999",
    "19.999999999999996",
    "1.4999999999999998",
    "20",
    "[1, 2]",
    "[0, 0, 0]",
    "[]",
    "{}",
    "true",
    "1979-05-27",
    "'x'",
    "\"\"\"",
    "\\u0000",
    "\xc3\xa9",
    "\xff",
};

// Every choice draws from the one generator, so an input depends on the seed and on all draws
// before it. Adding, dropping or reordering a draw changes what an old seed replays.
class Mutator {
  public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    // Gives 0 to n - 1. For n = 0 it gives 0 without a draw, since n - 1 would wrap to the largest
    // size_t.
    size_t below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }

    // Up to 299 bytes, possibly none: either all from 32 to 126, so without a line break, or from
    // the whole range with zero bytes among them.
    std::string randomBytes() {
        std::string s(below(300), '\0');
        const bool printable = below(2);
        for (char& c : s) c = char(printable ? 32 + below(95) : below(256));
        return s;
    }

    // Makes one to four edits, each on the result of the one before. The position may equal the
    // size, which lets a token land at the very end; only the byte flip must rule that out.
    std::string mutate(std::string s) {
        for (size_t n = 1 + below(4); n > 0; --n) {
            const size_t at = below(s.size() + 1);
            switch (below(6)) {
                case 0:  // flip a byte
                    if (at < s.size()) s[at] = char(below(256));
                    break;
                case 1:  // delete a run
                    s.erase(at, below(12));
                    break;
                case 2:  // insert a token
                    s.insert(at, kTokens[below(std::size(kTokens))]);
                    break;
                // The number is cut from the first digit at or after the position, so a leading
                // minus stays: "-12.5" becomes "-" and the token. A position inside "12.5" may
                // replace just "2.5". At the end of the text the length is huge and replace()
                // clips it.
                case 3: {  // replace a number by a token
                    const size_t digit = s.find_first_of("0123456789", at);
                    if (digit == std::string::npos) break;
                    const size_t end = s.find_first_not_of("0123456789.e-", digit);
                    s.replace(digit, end - digit, kTokens[below(std::size(kTokens))]);
                    break;
                }
                // The search starts one before the position, so a position on a line's own '\n'
                // still means that line: in "a\nb\n", position 3 repeats "b\n". A last line
                // without '\n' is doubled in place, "b" to "bb".
                case 4: {  // repeat a line
                    const size_t begin = s.rfind('\n', at ? at - 1 : 0);
                    const size_t from = begin == std::string::npos ? 0 : begin + 1;
                    const size_t end = s.find('\n', from);
                    s.insert(from, s.substr(from, end == std::string::npos ? end : end + 1 - from));
                    break;
                }
                default:  // cut the file short
                    s.resize(at);
                    break;
            }
        }
        return s;
    }

  private:
    std::mt19937 rng_;
};

TEST(LayoutFuzz, AnyInputEndsInARunOrARefusal) {
    const fs::path examples = fs::path(LAYOUT_EXAMPLES_DIR);
    std::vector<std::string> seeds;
    for (const fs::directory_entry& e : fs::directory_iterator(examples)) {
        if (e.path().extension() == ".toml") seeds.push_back(readFile(e.path()));
    }
    // An empty list must stop here: below(0) is 0, and seeds[0] would be out of range.
    ASSERT_FALSE(seeds.empty()) << "no example layouts in " << examples;

    // A double holds every uint32_t exactly, so a printed seed can be passed back unchanged.
    // Examples are picked by index, so a replay also needs the same files listed in the same
    // order.
    const uint32_t seed = uint32_t(envNumber("LAYOUT_FUZZ_SEED", 20261215));
    const double budget = envNumber("LAYOUT_FUZZ_SECONDS", 20);
    Mutator mutator(seed);
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("layout_fuzz." + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string input = (folder / "input.toml").string();
    FILE* null = std::fopen("/dev/null", "w");
    ASSERT_NE(null, nullptr);

    int runs = 0, ran = 0, refused = 0;
    const auto begin = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    // The time is checked between inputs only; one that hangs is not interrupted.
    while (elapsed() < budget) {
        const std::string bytes = mutator.below(4) == 0
                                      ? mutator.randomBytes()
                                      : mutator.mutate(seeds[mutator.below(seeds.size())]);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the explorer runs. After a crash, input.toml still holds the input that caused
        // it.
        std::ofstream(input, std::ios::binary) << bytes;
        ExplorerArguments args;
        args.layout = input;
        args.svg = (folder / "plot.svg").string();
        std::ostringstream text, errors;
        const int code = exploreLayout(args, text, null, errors);
        ++runs;
        if (code == kExitDone) {
            ++ran;
        } else if (code == kExitRefused) {
            ++refused;
            // One line, naming the file.
            const std::string e = errors.str();
            EXPECT_EQ(e.rfind(input + ":", 0), 0u) << e;
            // The first line break must be the last character. Empty text would pass here, as both
            // sides wrap to npos, but fails the check above.
            EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
        } else {
            ADD_FAILURE() << "exit code " << code << " for input:\n" << bytes;
        }
        // Leaves the loop rather than the test, so the folder is still removed and the seed
        // printed.
        if (HasFailure()) break;
    }
    std::fclose(null);
    fs::remove_all(folder);
    std::printf("layout fuzz: seed %u, %d inputs in %.1f s: %d run, %d refused\n", seed, runs,
                elapsed(), ran, refused);
    // Both outcomes must occur, or a reader that refused or accepted everything would pass.
    EXPECT_GT(ran, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
