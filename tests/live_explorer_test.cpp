// The live view's pass, headless: the race ends where the headless run ends, the watched file
// is read again once quiet and a bad one keeps the last good layout, the explorer's keys, and
// the field's colours.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DemoScene.h"
#include "kit/fk_Material.h"
#include "tests/ScriptedInput.h"
#include "tools/FieldImage.h"
#include "tools/LayoutReader.h"
#include "tools/LiveExplorer.h"
#include "tools/RunReport.h"
#include "tools/TrajectoryRecorder.h"

namespace {

// Plays the window's part. Keys leave the queue one at a time from the front, and an empty queue
// ends the reading, so keys queued together can be taken in one pass.
class ScriptedDisplay : public ExplorerDisplay {
  public:
    fk_Input& input() override { return keys; }
    void showScene(fk_Scene* s) override { scene = s; }
    bool nextKey(ExplorerKey* key) override {
        if (pressed.empty()) return false;
        *key = pressed.front();
        pressed.pop_front();
        return true;
    }
    void viewSize(int* width, int* height) override {
        *width = 512;
        *height = 512;
    }

    ScriptedInput keys;
    std::deque<ExplorerKey> pressed;
    // Not owned, and null until a scene is shown. Tests compare this pointer before and after a
    // pass to see whether the explorer put up another scene.
    fk_Scene* scene = nullptr;
};

class ScriptedWatch : public FileWatch {
  public:
    // Reading the flag clears it, so one change is reported once. A test that wants another must
    // set it again.
    bool changed() override {
        const bool was = change;
        change = false;
        return was;
    }
    bool change = false;
};

// Time stands still unless a test adds to `now` or something sleeps, so the wait for a quiet file
// takes no real time and comes out the same in every run.
class ManualClock : public TimerServices {
  public:
    uint32_t timeGetTime() override { return now; }
    void Sleep(uint32_t ms) override { now += ms; }
    void timeBeginPeriod(uint32_t) override {}
    void timeEndPeriod(uint32_t) override {}
    uint32_t now = 1000;
};

std::string examplePath(const std::string& name) {
    return std::string(LAYOUT_EXAMPLES_DIR) + "/" + name;
}

// EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a failed
// read the error is recorded and the test goes on with whatever the layout then holds.
Layout readOrFail(const std::string& path) {
    Layout layout;
    LayoutError error;
    EXPECT_TRUE(readLayout(path, layout, error)) << error.text();
    return layout;
}

// The explorer on a file, with scripted window, watch and clock; the plan's map goes to a
// scratch file.
class LiveExplorerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { fk_InitMaterial(); }
    void TearDown() override {
        // std::tmpfile gives null when it cannot make a file. Closing the stream also deletes the
        // file.
        if (formatted_) std::fclose(formatted_);
        if (!scratch_.empty()) std::remove(scratch_.c_str());
    }

    // Opening again destroys the explorer opened before, so references to it or into its stage
    // must not be used after the next call.
    LiveExplorer& open(const std::string& path) {
        explorer_ = std::make_unique<LiveExplorer>(path, readOrFail(path), display, watch, clock,
                                                   text, formatted_, errors);
        return *explorer_;
    }
    std::string scratch(const std::string& content) {
        // Set before write(), which takes its path from here. TearDown removes the file by the
        // same name.
        scratch_ = testing::TempDir() + "live_explorer_test.toml";
        write(content);
        return scratch_;
    }
    void write(const std::string& content) {
        // Binary keeps "\n" as one byte on Windows too. The temporary stream closes at the end of
        // this statement, so the file is complete before the watch reports it.
        std::ofstream(scratch_, std::ios::binary) << content;
        watch.change = true;
    }
    // Passes until the explorer has had time to read a change again.
    void settle(LiveExplorer& explorer) {
        // The first pass sees the change, and the clock then moves on by kSettleMs after each of
        // three passes, so the file has been quiet long enough by the last pass.
        for (int k = 0; k < 3; ++k) {
            explorer.pass();
            clock.now += LiveExplorer::kSettleMs;
        }
        explorer.pass();
    }

    ScriptedDisplay display;
    ScriptedWatch watch;
    ManualClock clock;
    std::ostringstream text, errors;

  private:
    FILE* formatted_ = std::tmpfile();
    std::string scratch_;
    // Declared last and so destroyed first, while the display, watch, clock and string streams it
    // was given still exist.
    std::unique_ptr<LiveExplorer> explorer_;
};

// A newline at the end adds no empty line and empty text gives no lines, so the size is the number
// of messages printed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(LiveExplorerTest, TheRaceEndsEachRunWhereTheHeadlessRunEndsIt) {
    for (const char* name : {"demo.toml", "u-trap.toml", "corridors.toml", "start-in-wall.toml",
                             "walled-in-goal.toml", "open-floor.toml"}) {
        SCOPED_TRACE(name);
        LiveExplorer& explorer = open(examplePath(name));
        // The plan holds the headless runs, already recorded when the layout was opened. They are
        // what the live race is measured against.
        const Trajectories& plan = explorer.stage().plan();
        ASSERT_EQ(plan.runs.size(), 2u);
        std::ostringstream expected;
        for (const RecordedRun& run : plan.runs) reportRun(expected, run, plan.goal);

        // Drops what was printed so far, such as the race of the layout before in this loop,
        // leaving just this race's lines to compare.
        text.str("");
        display.pressed.push_back(ExplorerKey::kRace);
        explorer.pass();
        // The bound turns a race that does not end into a failure of the check below instead of a
        // test that hangs.
        for (int pass = 0; explorer.stage().race().running() && pass <= kMaxPasses; ++pass) {
            explorer.pass();
        }
        EXPECT_FALSE(explorer.stage().race().running());

        const std::vector<const RecordedRun*> raced = explorer.stage().race().runs();
        ASSERT_EQ(raced.size(), plan.runs.size());
        for (size_t k = 0; k < raced.size(); ++k) {
            EXPECT_EQ(raced[k]->end, plan.runs[k].end);
            EXPECT_EQ(raced[k]->path.size(), plan.runs[k].path.size());
            EXPECT_TRUE(raced[k]->path.back() == plan.runs[k].path.back());
        }
        // The same lines, in the order the balls stopped.
        std::vector<std::string> said = linesOf(text.str()), wanted = linesOf(expected.str());
        // Which ball stops first need not match the order of the plan's runs. Sorting both sides
        // ignores the order but still catches a line missing or printed twice.
        std::sort(said.begin(), said.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(said, wanted);
    }
}

TEST_F(LiveExplorerTest, AChangedFileIsShownOnceQuietAndABadOneKeepsTheLastGoodLayout) {
    const std::string open3 = "start = [-15, -15]\ngoal = [15, 15]\n";
    const std::string path = scratch(open3 + "[[wall]]\ncentre = [0, 0]\nsize = [10, 5]\n");
    LiveExplorer& explorer = open(path);
    // scratch() has just raised the flag. Lowered here, the first edit below is the first change
    // the explorer sees.
    watch.change = false;
    const fk_Scene* first = display.scene;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(explorer.stage().layout().walls.size(), 1u);

    struct Edit {
        const char* what;
        std::string content;  // empty: the file is deleted
        size_t walls;         // of the layout shown after it
        const char* problem;  // expected in the overlay and on stderr; null when none
    };
    const std::vector<Edit> edits = {
        {"two walls",
         open3 + "[[wall]]\ncentre = [0, 0]\nsize = [10, 5]\n[[wall]]\n"
                 "centre = [10, 0]\nsize = [5, 5]\n",
         2, nullptr},
        {"half a file", open3 + "[[wall]]\ncentre = [0, 0]\nsize = [10,", 2, ":5:12: not TOML"},
        {"a wrong key", open3 + "[[wall]]\ncentre = [0, 0]\nsise = [5, 5]\n", 2,
         ":5:1: unknown key \"sise\" in [[wall]]"},
        {"deleted", "", 2, ":1:1: cannot open the layout"},
        {"back, with no wall", open3, 0, nullptr},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        errors.str("");
        if (edit.content.empty()) {
            // Deleting does not go through write(), so the change has to be reported by hand.
            std::remove(path.c_str());
            watch.change = true;
        } else {
            write(edit.content);
        }
        const fk_Scene* before = display.scene;
        explorer.pass();  // seen, but not read before the file has been quiet
        EXPECT_EQ(display.scene, before);
        settle(explorer);
        EXPECT_EQ(explorer.stage().layout().walls.size(), edit.walls);
        if (edit.problem) {
            EXPECT_EQ(display.scene, before);  // the last good layout stays
            EXPECT_NE(explorer.overlay().problem.find(path + edit.problem), std::string::npos)
                << explorer.overlay().problem;
            // The whole of stderr is compared, so a message repeated on a later pass of settle()
            // would fail here.
            EXPECT_EQ(errors.str(), explorer.overlay().problem + "\n");
        } else {
            EXPECT_NE(display.scene, before);
            EXPECT_EQ(explorer.overlay().problem, "");
            EXPECT_EQ(errors.str(), "");
            // The overlay holds a pointer to the camera, which has to follow to the stage now
            // shown.
            EXPECT_EQ(explorer.overlay().camera, &explorer.stage().camera());
        }
    }
}

TEST_F(LiveExplorerTest, TheSameProblemIsPrintedOnceAndTheBallsGoBackToTheStart) {
    const std::string good = "start = [-15, -15]\ngoal = [15, 15]\n";
    const std::string path = scratch(good);
    LiveExplorer& explorer = open(path);
    // Each write is a new change and is read again, but the same message must not fill stderr with
    // copies.
    for (int k = 0; k < 3; ++k) {
        write("start = [");
        settle(explorer);
    }
    EXPECT_EQ(linesOf(errors.str()).size(), 1u);

    // The ball sent off by Enter, the race run: a good read puts everything at the start.
    display.keys.pressKey(FK_ENTER);
    display.pressed.push_back(ExplorerKey::kRace);
    for (int k = 0; k < 20; ++k) explorer.pass();
    EXPECT_NE(explorer.stage().ball().getPosition().x, -15.0);
    // Let go before the good read, so that the key is not still held when the ball is back at the
    // start.
    display.keys.releaseKey(FK_ENTER);
    // The content is the one the explorer was opened on. A good read resets the ball and the race
    // even where the layout comes out the same.
    write(good);
    settle(explorer);
    EXPECT_EQ(explorer.stage().mode(), MODE_REST);
    EXPECT_TRUE(explorer.stage().ball().getPosition() == fk_Vector(-15.0, 0.0, -15.0));
    EXPECT_TRUE(explorer.stage().race().runs().empty());
    EXPECT_EQ(explorer.overlay().problem, "");
}

TEST_F(LiveExplorerTest, KeysToggleTheLayersAndTheHelp) {
    LiveExplorer& explorer = open(examplePath("u-trap.toml"));
    // A copy, to compare with the layers after the keys have changed them.
    const FieldLayers before = explorer.layers();
    const uint64_t image = explorer.stage().field().getSerial();
    display.pressed = {ExplorerKey::kShading, ExplorerKey::kMarks, ExplorerKey::kNumbers,
                       ExplorerKey::kHelp};
    explorer.pass();
    EXPECT_NE(explorer.layers().shading, before.shading);
    EXPECT_NE(explorer.layers().marks, before.marks);
    EXPECT_NE(explorer.overlay().numbers, before.numbers);
    EXPECT_TRUE(explorer.overlay().help);
    EXPECT_NE(explorer.stage().field().getSerial(), image);  // the texture is made again
    // Both layers off: nothing of the field is drawn.
    for (size_t k = 3; k < explorer.stage().field().getPixels().size(); k += 4) {
        ASSERT_EQ(explorer.stage().field().getPixels()[k], 0);
    }
}

// Hue (degrees) and saturation of an 0xRRGGBB colour.
void hueAndSaturation(uint32_t rgb, double* hue, double* saturation) {
    const double r = ((rgb >> 16) & 0xff) / 255.0, g = ((rgb >> 8) & 0xff) / 255.0,
                 b = (rgb & 0xff) / 255.0;
    // c is the spread between the strongest and weakest channel. A grey has c = 0 and keeps hue 0
    // and saturation 0, and black is kept out of the division by mx.
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), c = mx - mn;
    *saturation = mx > 0 ? c / mx : 0.0;
    double h = 0.0;
    // Adding 6 keeps the hue from going negative on the blue side of red: ff0033 gives (0 - 0.2) /
    // 1 + 6 = 5.8, which is 348 degrees. Where two channels tie for the maximum, both formulas
    // give the same hue.
    if (c > 0 && mx == r) h = std::fmod((g - b) / c + 6.0, 6.0);
    if (c > 0 && mx == g) h = (b - r) / c + 2.0;
    if (c > 0 && mx == b) h = (r - g) / c + 4.0;
    *hue = 60.0 * h;
}

TEST(FieldImageTest, ColoursReadApartAndNeverAsAWallABallOrTheGround) {
    // Blocked, unreached, and the shading from the goal outward.
    SizedGrid grid({4, 5.0});
    GridView v = grid.view();
    // Indexed [i][j], with -1 for a cell without a distance. Cell (1, 1) is blocked below, while
    // (3, 0) and (3, 1) stay open but unreached. The farthest distance is 6, at (3, 3).
    const int32_t distances[4][4] = {{0, 1, 2, 3}, {1, -1, 3, 4}, {2, 3, 4, 5}, {-1, -1, 5, 6}};
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) v.at(i, j).distance = distances[i][j];
    }
    v.at(1, 1).blocked = true;
    const std::vector<uint8_t> rgba = fieldImage(v, FieldLayers{});
    auto colourOf = [&](int32_t i, int32_t j) {
        // The image's rows run along j and its columns along i, four bytes a texel: cell (3, 0) is
        // texel 3, at byte 12, and cell (1, 1) is texel 5, at byte 20.
        const uint8_t* t = &rgba[(size_t(j) * 4 + size_t(i)) * 4];
        EXPECT_EQ(t[3], 255);
        return uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
    };
    EXPECT_EQ(colourOf(1, 1), FieldColours::kBlocked);
    EXPECT_EQ(colourOf(3, 0), FieldColours::kUnreached);
    EXPECT_EQ(colourOf(0, 0), FieldColours::kNear);
    EXPECT_EQ(colourOf(3, 3), FieldColours::kFar);

    std::vector<uint32_t> colours = {FieldColours::kBlocked, FieldColours::kUnreached};
    // Above any sum of three channels, which is at most 765, so the first shade passes and each
    // later one must be darker than the one before.
    uint32_t lighter = 0xffffff;
    for (int32_t d = 0; d <= 6; ++d) {
        const uint32_t c = shadeOfDistance(d, 6);
        const uint32_t sum = ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
        EXPECT_LT(sum, lighter) << "distance " << d << " is not darker than the one before";
        lighter = sum;
        colours.push_back(c);
    }
    for (uint32_t c : colours) {
        double hue, saturation;
        hueAndSaturation(c, &hue, &saturation);
        // Red walls, green and blue balls, the yellow floor: hues round 0, 120, 240 and 45.
        for (double taken : {0.0, 45.0, 120.0, 240.0, 360.0}) {
            // Near-greys, of saturation 0.15 or less, are excused because their hue is hardly
            // seen. Red stands in the list as both 0 and 360 since hues wrap: 350 is 10 degrees
            // from red, but 350 away from 0 by plain subtraction.
            EXPECT_FALSE(saturation > 0.15 && std::abs(hue - taken) < 30.0)
                << std::hex << c << " reads like a wall, ball or the floor";
        }
        EXPECT_LT(saturation, 0.6) << std::hex << c;
    }
}

}  // namespace
