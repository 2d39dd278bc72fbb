// The live view's pass, headless: the race ends where the headless run ends, the watched file
// is read again once quiet and a bad one keeps the last good layout, the explorer's keys,
// editing (a drag re-planned in its pass, undo, saves, the file changed under unsaved edits),
// the recovery file and the close's question, the clearance band and the wavefront's replay,
// the pointer cast on the floor, and the field's colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "explorer/layout_document/LayoutReader.h"
#include "explorer/live_pass/FieldImage.h"
#include "explorer/live_pass/FloorCast.h"
#include "explorer/live_pass/LivePass.h"
#include "explorer/live_pass/PathAnswerFile.h"
#include "explorer/live_pass/PictureName.h"
#include "explorer/live_pass/StatusLine.h"
#include "explorer/plan_report/LayoutPlan.h"
#include "explorer/plan_report/RunReport.h"
#include "explorer/plan_report/SearchReport.h"
#include "explorer/trajectory/TrajectoryRecorder.h"
#include "explorer/trajectory/ZoneShade.h"
#include "kit/fk_Material.h"
#include "planning/GridPlanner.h"
#include "planning/search/SearchMethod.h"
#include "tests/ScratchFolder.h"
#include "tests/ScriptedInput.h"
#include "world/DemoScene.h"

namespace {

class ScriptedDisplay : public ExplorerDisplay {
  public:
    fk_Input& input() override { return keys; }
    void showScene(fk_Scene* s) override {
        scene = s;
        ++scenesShown;  // a new stage may take the address of the one it replaced
    }
    bool nextKey(ExplorerKey* key) override {
        if (pressed.empty()) return false;
        *key = pressed.front();
        pressed.pop_front();
        return true;
    }
    bool takeLeftPress(int* x, int* y) override {
        if (!leftPress) return false;
        *x = leftPress->first;
        *y = leftPress->second;
        leftPress.reset();
        return true;
    }
    // The left button goes down where the pointer is, as the window would record it.
    void pressLeft() {
        keys.press(fk_MOUSE1);
        int x = 0, y = 0;
        keys.getMousePosition(&x, &y, false);
        leftPress.emplace(x, y);
    }
    void viewSize(int* width, int* height) override {
        *width = 512;
        *height = 512;
    }

    ScriptedInput keys;
    std::deque<ExplorerKey> pressed;
    std::optional<std::pair<int, int>> leftPress;
    fk_Scene* scene = nullptr;
    int scenesShown = 0;
};

class ScriptedWatch : public FileWatch {
  public:
    bool changed() override {
        const bool was = change;
        change = false;
        return was;
    }
    bool change = false;
};

class ManualClock : public TimerServices {
  public:
    uint32_t timeGetTime() override { return now; }
    void Sleep(uint32_t ms) override { now += ms; }
    void timeBeginPeriod(uint32_t) override {}
    void timeEndPeriod(uint32_t) override {}
    uint32_t now = 1000;
};

Layout readOrFail(const std::string& path) {
    Layout layout;
    LayoutError error;
    EXPECT_TRUE(readLayout(path, layout, error)) << error.text();
    return layout;
}

// The explorer on a file, with scripted window, watch and clock; the plan's map goes to a
// scratch file. The layouts a test writes, and their backups, lie in a folder of its own.
class LivePassTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { fk_InitMaterial(); }
    void TearDown() override {
        if (formatted_) std::fclose(formatted_);
    }

    // A copy of an example in the test's own folder, so that nothing a pass writes (a save, a
    // recovery file) lands among the examples.
    std::string example(const std::string& name) {
        const std::string copy = folder_.file(name);
        std::filesystem::copy_file(std::string(LAYOUT_EXAMPLES_DIR) + "/" + name, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    }
    LivePass& open(const std::string& path) {
        explorer_ = std::make_unique<LivePass>(path, readOrFail(path), display, watch, clock, text,
                                               formatted_, errors);
        return *explorer_;
    }
    std::string scratch(const std::string& content) {
        scratch_ = folder_.file("layout.toml");
        write(content);
        return scratch_;
    }
    void write(const std::string& content) {
        std::ofstream(scratch_, std::ios::binary) << content;
        watch.change = true;
    }
    // Passes until the explorer has had time to read a change again.
    void settle(LivePass& explorer) {
        for (int k = 0; k < 3; ++k) {
            explorer.pass();
            clock.now += LivePass::kSettleMs;
        }
        explorer.pass();
    }

    ScratchFolder folder_{"live_pass_test"};  // first made, last removed
    ScriptedDisplay display;
    ScriptedWatch watch;
    ManualClock clock;
    std::ostringstream text, errors;

    FILE* formatted() { return formatted_; }
    std::unique_ptr<LivePass> explorer_;

  private:
    FILE* formatted_ = std::tmpfile();
    std::string scratch_;
};

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Whether `text` holds `pattern`, where "{col}" in the pattern stands for a column number: the
// TOML parser's own where it refuses a file, which may change with the parser's version.
bool holdsLoosely(const std::string& text, const std::string& pattern) {
    const size_t col = pattern.find("{col}");
    if (col == std::string::npos) return text.find(pattern) != std::string::npos;
    const std::string before = pattern.substr(0, col), after = pattern.substr(col + 5);
    for (size_t at = text.find(before); at != std::string::npos; at = text.find(before, at + 1)) {
        size_t end = at + before.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at + before.size() && text.compare(end, after.size(), after) == 0) return true;
    }
    return false;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(LivePassTest, TheRaceEndsEachRunWhereTheHeadlessRunEndsIt) {
    for (const char* name : {"demo.toml", "u-trap.toml", "corridors.toml", "start-in-wall.toml",
                             "walled-in-goal.toml", "open-floor.toml"}) {
        SCOPED_TRACE(name);
        LivePass& explorer = open(example(name));
        const PlannedLayout& plan = explorer.stage().plan();
        ASSERT_EQ(plan.runs.size(), size_t(MotionModeList().movingCount()));
        std::ostringstream expected;
        for (const RecordedRun& run : plan.runs) reportRun(expected, run, plan.goal);

        text.str("");
        display.pressed.push_back(ExplorerKey::kRace);
        explorer.pass();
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
        std::sort(said.begin(), said.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(said, wanted);
    }
}

TEST_F(LivePassTest, AChangedFileIsShownOnceQuietAndABadOneKeepsTheLastGoodLayout) {
    const std::string open3 = "start = [-15, -15]\ngoal = [15, 15]\n";
    const std::string path = scratch(open3 + "[[wall]]\ncentre = [0, 0]\nsize = [10, 5]\n");
    LivePass& explorer = open(path);
    watch.change = false;
    const int first = display.scenesShown;
    ASSERT_NE(display.scene, nullptr);
    EXPECT_EQ(explorer.stage().layout().walls.size(), 1u);

    // Saved again and again, each save seen less than kSettleMs after the one before, for ten
    // times kSettleMs: nothing is read while the saves go on. Once the file has been quiet for
    // kSettleMs it is read, once, as last saved.
    auto wallAt = [&](int x) {
        return open3 + "[[wall]]\ncentre = [" + std::to_string(x) + ", 0]\nsize = [10, 5]\n";
    };
    text.str("");
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        write(wallAt(k));
        explorer.pass();  // seen now
        clock.now += LivePass::kSettleMs / 2;
        explorer.pass();
        clock.now += LivePass::kSettleMs - LivePass::kSettleMs / 2 - 1;
        explorer.pass();  // a millisecond short of quiet
        EXPECT_EQ(display.scenesShown, first);
        EXPECT_EQ(explorer.stage().layout().walls[0].centre.x, 0.0);
    }
    EXPECT_EQ(count(text.str(), "read again"), 0u);
    clock.now += 1;
    explorer.pass();
    EXPECT_NE(display.scenesShown, first);
    EXPECT_EQ(explorer.stage().layout().walls[0].centre.x, 10.0);
    for (int k = 0; k < 5; ++k) {
        clock.now += LivePass::kSettleMs;
        explorer.pass();
    }
    EXPECT_EQ(count(text.str(), "read again"), 1u);

    struct Edit {
        const char* what;
        std::string content;  // empty: the file is deleted
        size_t walls;         // of the layout shown after it
        // Expected in the overlay and on stderr after the path, "{col}" for the parser's
        // column; null when none.
        const char* problem;
    };
    const std::vector<Edit> edits = {
        {"two walls",
         open3 + "[[wall]]\ncentre = [0, 0]\nsize = [10, 5]\n[[wall]]\n"
                 "centre = [10, 0]\nsize = [5, 5]\n",
         2, nullptr},
        {"half a file", open3 + "[[wall]]\ncentre = [0, 0]\nsize = [10,", 2,
         ":5:{col}: not TOML ("},
        {"a wrong key", open3 + "[[wall]]\ncentre = [0, 0]\nsise = [5, 5]\n", 2,
         ":5:1: unknown key \"sise\" in [[wall]]"},
        {"deleted", "", 2, ":1:1: cannot open the layout"},
        {"back, with no wall", open3, 0, nullptr},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        errors.str("");
        if (edit.content.empty()) {
            std::remove(path.c_str());
            watch.change = true;
        } else {
            write(edit.content);
        }
        const int before = display.scenesShown;
        explorer.pass();  // seen, but not read before the file has been quiet
        EXPECT_EQ(display.scenesShown, before);
        settle(explorer);
        EXPECT_EQ(explorer.stage().layout().walls.size(), edit.walls);
        if (edit.problem) {
            EXPECT_EQ(display.scenesShown, before);  // the last good layout stays
            EXPECT_TRUE(holdsLoosely(explorer.overlay().problem, path + edit.problem))
                << explorer.overlay().problem;
            EXPECT_EQ(errors.str(), explorer.overlay().problem + "\n");
        } else {
            EXPECT_NE(display.scenesShown, before);
            EXPECT_EQ(explorer.overlay().problem, "");
            EXPECT_EQ(errors.str(), "");
            EXPECT_EQ(explorer.overlay().camera, &explorer.stage().camera());
        }
    }
}

TEST_F(LivePassTest, TheSameProblemIsPrintedOnceAndTheBallsGoBackToTheStart) {
    const std::string good = "start = [-15, -15]\ngoal = [15, 15]\n";
    const std::string path = scratch(good);
    LivePass& explorer = open(path);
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
    display.keys.releaseKey(FK_ENTER);
    write(good);
    settle(explorer);
    EXPECT_EQ(explorer.stage().mode(), MotionMode::kRest);
    EXPECT_TRUE(explorer.stage().ball().getPosition() == fk_Vector(-15.0, 0.0, -15.0));
    EXPECT_TRUE(explorer.stage().race().runs().empty());
    EXPECT_EQ(explorer.overlay().problem, "");
}

// M steps the search whose path lies on the floor and is followed, then shows all of them.
TEST_F(LivePassTest, TheMethodKeyStepsThePathShownAndFollowedThenShowsAll) {
    LivePass& explorer = open(example("u-trap.toml"));
    const auto drawn = [&] {
        std::vector<size_t> segments;
        for (size_t k = 0; k < kSearchMethodCount; ++k) {
            segments.push_back(explorer.stage().pathLine(k).getSegments().size());
        }
        return segments;
    };
    ASSERT_STREQ(kSearchMethods[explorer.method()].name, "theta");
    for (int press = 0; press <= LiveStage::kAllMethods; ++press) {
        SCOPED_TRACE(press);
        const int32_t method = explorer.method();
        const PlannedLayout& plan = explorer.stage().plan();
        const std::vector<size_t> segments = drawn();
        for (size_t k = 0; k < kSearchMethodCount; ++k) {
            const bool shown = method == LiveStage::kAllMethods || method == int32_t(k);
            EXPECT_EQ(segments[k] > 0, shown) << kSearchMethods[k].name;
        }
        if (method != LiveStage::kAllMethods) {
            EXPECT_STREQ(plan.followedMethod, kSearchMethods[method].name);
            EXPECT_EQ(segments[size_t(method)] + 1, plan.followed.size());
        } else {
            EXPECT_STREQ(plan.followedMethod, "theta");
        }
        display.pressed = {ExplorerKey::kMethod};
        explorer.pass();
        EXPECT_EQ(explorer.method(), (method + 1) % (LiveStage::kAllMethods + 1));
    }
}

TEST_F(LivePassTest, KeysToggleTheLayersAndTheHelp) {
    LivePass& explorer = open(example("u-trap.toml"));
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

// Where the first picture of a floor 40 wide (the camera 60 above its centre, looking down
// with -z up) shows the point (x, z) of the plane at `height`: the test's own inverse of the
// perspective, as the end-to-end tests have it.
void pixelOf(double x, double z, double height, int* px, int* py) {
    const double perUnit = 256.0 / ((60.0 - height) * std::tan(fk_Scene::kFieldOfViewY / 2.0));
    *px = int(std::lround(256.0 + x * perUnit));
    *py = int(std::lround(256.0 + z * perUnit));
}

TEST(FloorCastTest, ThePointerMeetsThePlaneWhereThePictureShowsIt) {
    fk_Model camera;
    camera.glMoveTo(0.0, 60.0, 0.0);
    camera.glFocus(0.0, 0.0, 0.0);
    camera.glUpvec(0.0, 0.0, -1.0);
    struct Case {
        double x, z, height;
    };
    for (const Case c : {Case{0, 0, 0}, Case{-12.5, -12.5, 0}, Case{17.5, -3, 0},
                         Case{5, -2.5, 2.5}, Case{-20, 20, 2.5}}) {
        int px, py;
        pixelOf(c.x, c.z, c.height, &px, &py);
        const std::optional<FloorPoint> p = castOnPlane(camera, 512, 512, px, py, c.height);
        ASSERT_TRUE(p);
        // Within the half pixel the pointer was rounded to.
        const double halfPixel =
            0.5 * (60.0 - c.height) * std::tan(fk_Scene::kFieldOfViewY / 2) / 256;
        EXPECT_NEAR(p->x, c.x, halfPixel);
        EXPECT_NEAR(p->z, c.z, halfPixel);
    }
    // Seen at a slant: the centre of the view still lies on the line of sight; a plane above
    // the camera is never met.
    camera.glMoveTo(10.0, 30.0, 40.0);
    camera.glFocus(10.0, 0.0, 0.0);
    const std::optional<FloorPoint> centre = castOnPlane(camera, 512, 384, 256, 192, 0.0);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 10.0, 1e-9);
    EXPECT_NEAR(centre->z, 0.0, 1e-9);
    EXPECT_FALSE(castOnPlane(camera, 512, 384, 256, 192, 31.0));
}

class LiveEditTest : public LivePassTest {
  protected:
    // The pointer over the floor point (x, z) of the plane at `height`, in the first view.
    void pointAt(double x, double z, double height = 0.0) {
        int px, py;
        pixelOf(x, z, height, &px, &py);
        display.keys.moveTo(px, py);
    }
    static bool blockedAt(const LiveStage& stage, double x, double z) {
        const ConstGridView grid = stage.plan().map.view();
        const CellIndex c = grid.geometry().cellAt({x, 0.0, z});
        return grid.at(c.i, c.j).blocked;
    }
};

TEST_F(LiveEditTest, ADragIsPlannedInEachPassQuietlyAndReportedOnceWhenDone) {
    LivePass& explorer = open(example("demo.toml"));
    const Layout original = explorer.stage().layout();
    // Wall 0 covers (-12.5, -2.5); its top face is grabbed at (5, -2.5), right of the start.
    ASSERT_TRUE(blockedAt(explorer.stage(), -12.5, -2.5));
    pointAt(5.0, -2.5, World::kWallHeight / 2);
    display.keys.pressKey(FK_SHIFT_L);  // Shift held: the drag is free of the snap's steps
    display.pressLeft();
    explorer.pass();
    EXPECT_EQ(explorer.editor().selectedWall(), 0);
    EXPECT_EQ(explorer.stage().selected().index, 0);
    EXPECT_EQ(explorer.stage().outline().getSegments().size(), 4u);

    text.str("");
    // The stage shown is kept through the drag: its world and plan are changed in place.
    const LiveStage* const dragged = &explorer.stage();
    const int scenes = display.scenesShown;
    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE(step);
        pointAt(5.0, -2.5 - step, World::kWallHeight / 2);  // upward, a unit a pass
        explorer.pass();
        // Shown and planned in the same pass, the grabbed point under the pointer.
        EXPECT_EQ(&explorer.stage(), dragged);
        EXPECT_EQ(display.scenesShown, scenes);
        // Within the two half pixels the press and the pointer were rounded to.
        EXPECT_NEAR(explorer.stage().layout().walls[0].centre.z, -2.5 - step, 0.1);
        EXPECT_TRUE(explorer.stage().plan().runs.empty());  // no recorded runs while dragging
    }
    EXPECT_FALSE(blockedAt(explorer.stage(), -12.5, -2.5));
    EXPECT_TRUE(blockedAt(explorer.stage(), -12.5, -12.5));
    EXPECT_EQ(text.str(), "");  // nothing printed while dragging

    display.keys.release(fk_MOUSE1);
    explorer.pass();
    EXPECT_EQ(display.scenesShown, scenes + 1);  // the edit done is shown on a stage of its own
    EXPECT_EQ(count(text.str(), "-- edited in the window --"), 1u);
    EXPECT_EQ(count(text.str(), "Used time to create the distance map"), 1u);
    EXPECT_EQ(explorer.stage().plan().runs.size(), size_t(MotionModeList().movingCount()));
    for (int k = 0; k < 5; ++k) explorer.pass();
    EXPECT_EQ(count(text.str(), "Used time"), 1u);  // once, not per pass
    EXPECT_TRUE(explorer.unsaved());

    // Edits by keys, each planned and reported at once; then everything undone, a drag as one
    // step, gives back the file's layout.
    pointAt(-12.5, 12.5);
    display.pressed = {ExplorerKey::kAddWall, ExplorerKey::kTurnLeft, ExplorerKey::kLonger,
                       ExplorerKey::kWider};
    explorer.pass();
    ASSERT_EQ(explorer.stage().layout().walls.size(), 3u);
    const LayoutWall& added = explorer.stage().layout().walls[2];
    EXPECT_EQ(added.turnDegrees, LivePass::kTurnDegrees);
    EXPECT_EQ(added.lengthX, 4 * original.cellSize);
    EXPECT_EQ(added.lengthZ, 2 * original.cellSize);
    EXPECT_TRUE(blockedAt(explorer.stage(), -12.5, 12.5));
    display.pressed = {ExplorerKey::kDeleteWall};
    explorer.pass();
    EXPECT_EQ(explorer.stage().layout().walls.size(), 2u);
    for (int k = 0; k < 6; ++k) display.pressed.push_back(ExplorerKey::kUndo);
    explorer.pass();
    EXPECT_TRUE(explorer.editor().layout() == original);
    EXPECT_TRUE(explorer.stage().layout() == original);
    EXPECT_TRUE(blockedAt(explorer.stage(), -12.5, -2.5));
    EXPECT_FALSE(explorer.unsaved());
    display.pressed = {ExplorerKey::kRedo};
    explorer.pass();
    EXPECT_NEAR(explorer.stage().layout().walls[0].centre.z, -12.5, 0.1);  // the whole drag

    // A quick drag, pressed, moved and released between two passes, goes the whole way.
    pointAt(7.5, 7.5);  // the goal ball
    display.pressLeft();
    pointAt(-12.5, 12.5);
    display.keys.release(fk_MOUSE1);
    explorer.pass();
    EXPECT_NEAR(explorer.stage().layout().goal.x, -12.5, 0.1);
    EXPECT_NEAR(explorer.stage().layout().goal.z, 12.5, 0.1);
}

// A drag changes the stage shown in place: after each pass its plan, path and field image are
// what a stage made anew on the dragged layout shows, on a field of step counts over eight
// neighbours and on a least-cost field with a zone and the clearance.
TEST_F(LiveEditTest, AStageDraggedInPlaceShowsWhatANewStageWouldShow) {
    struct Case {
        const char* file;
        FloorPoint grab;  // on the dragged wall's top face
        FloorPoint step;  // each pass
    };
    for (const Case& c : {Case{"search-field.toml", {20.0, -22.0}, {-0.7, 0.9}},
                          Case{"swamp.toml", {5.0, 0.0}, {0.3, 0.45}}}) {
        SCOPED_TRACE(c.file);
        LivePass& explorer = open(example(c.file));
        // The first view looks straight down on the floor's centre from a height to frame it.
        const double eye = explorer.stage().camera().getPosition().y;
        const auto pointAt = [&](double x, double z, double height) {
            const double perUnit =
                256.0 / ((eye - height) * std::tan(fk_Scene::kFieldOfViewY / 2.0));
            display.keys.moveTo(int(std::lround(256.0 + x * perUnit)),
                                int(std::lround(256.0 + z * perUnit)));
        };
        pointAt(c.grab.x, c.grab.z, World::kWallHeight / 2);
        display.pressLeft();
        explorer.pass();
        ASSERT_NE(explorer.editor().selectedWall(), -1);
        const LiveStage* const dragged = &explorer.stage();
        const int32_t scale = dragged->fieldScale().farthest;
        for (int pass = 1; pass <= 12; ++pass) {
            SCOPED_TRACE(pass);
            pointAt(c.grab.x + pass * c.step.x, c.grab.z + pass * c.step.z, World::kWallHeight / 2);
            explorer.pass();
            const LiveStage& stage = explorer.stage();
            ASSERT_EQ(&stage, dragged);
            fk_Scene scene;
            World world(stage.layout());
            world.build(scene);
            const PlannedLayout fresh = planQuietly(world, *findSearchMethod("theta"));
            const ConstGridView a = stage.plan().map.view(), b = fresh.map.view();
            for (int32_t k = 0; k < b.geometry().cellCount(); ++k) {
                ASSERT_EQ(a.cells()[k].distance, b.cells()[k].distance) << "cell " << k;
                ASSERT_EQ(a.cells()[k].blocked, b.cells()[k].blocked) << "cell " << k;
                ASSERT_EQ(a.cells()[k].cost, b.cells()[k].cost) << "cell " << k;
            }
            ASSERT_FALSE(stage.searchesWait());  // small grids: searched every pass
            ASSERT_EQ(stage.plan().followed.size(), fresh.followed.size());
            EXPECT_NEAR(stage.plan().followedLength, fresh.followedLength, 1e-9);
            // Painted only where the cells changed, the image is the whole one, its shading on
            // the drag's first scale.
            EXPECT_EQ(stage.fieldScale().farthest, scale);
            const int32_t n = a.size();
            std::vector<uint8_t> whole(size_t(n) * size_t(n) * 4, 0);
            paintField(a, FieldLayers{}, stage.fieldScale(), {0, n - 1, 0, n - 1}, whole.data(),
                       kWholeWave, &stage.expansionRank());
            EXPECT_EQ(stage.field().getPixels(), whole);
        }
        display.keys.release(fk_MOUSE1);
        explorer.pass();
        // The drag's end shows the field on its own scale.
        EXPECT_EQ(explorer.stage().field().getPixels(),
                  fieldImage(explorer.stage().plan().map.view(), FieldLayers{}, kWholeWave,
                             &explorer.stage().expansionRank()));
    }
}

// The search field on 160 cells a side: its searches expand too many cells for a pass, so a
// drag runs them beside the passes.
constexpr const char* kLargeSearchField = R"(start = [-40, 40]
goal = [38, -36]

[grid]
cells = 160
cell_size = 0.6

[planning]
neighbours = 8

[[wall]]
centre = [-8, 6]
size = [52, 3]
turn = -30

[[wall]]
centre = [20, -22]
size = [3, 40]
)";

// Every method's path and cells expanded, and the followed search's order, as a stage made anew
// on a layout shows them.
struct SearchedAnew {
    std::vector<std::vector<FloorPoint>> corners;
    std::vector<size_t> expanded;
    std::vector<int32_t> followedExpansion;

    explicit SearchedAnew(const Layout& layout) {
        fk_Scene scene;
        World world(layout);
        world.build(scene);
        const PlannedLayout plan = planQuietly(world, *findSearchMethod("theta"));
        for (const SearchMethod& method : kSearchMethods) {
            const SearchResult& r = searchPath(plan, method);
            corners.push_back(r.corners);
            expanded.push_back(r.expansion.size());
        }
        followedExpansion = plan.followedExpansion;
    }

    // Whether the stage (showing every method) shows these: the panel's figures, the lines
    // drawn, the followed path and its expanded cells.
    bool shownBy(const LiveStage& stage) const {
        const std::vector<LiveStage::SearchSummary>& shown = stage.searches();
        if (shown.size() != kSearchMethodCount) return false;
        for (size_t k = 0; k < kSearchMethodCount; ++k) {
            const size_t segments = corners[k].empty() ? 0 : corners[k].size() - 1;
            if (shown[k].corners != corners[k] || shown[k].expanded != expanded[k] ||
                stage.pathLine(k).getSegments().size() != segments) {
                return false;
            }
        }
        return stage.plan().followed == corners[kSearchMethodCount - 1] &&
               stage.plan().followedExpansion == followedExpansion;
    }
};

// A wall dragged across the large field: the stage's searches run beside the passes and show,
// a few moves behind, exactly what a full search of one of the dragged layouts finds, never
// going back to an older one, and at the end that of the last.
TEST_F(LiveEditTest, SearchesTooLargeForAPassFollowTheDragBesideThePasses) {
    const Layout first = readOrFail(scratch(kLargeSearchField));
    LiveStage stage(first, display, FieldLayers{}, LiveStage::kAllMethods, LiveStage::Report{});
    std::vector<Layout> dragged{first};
    std::vector<SearchedAnew> anew{SearchedAnew(first)};
    ASSERT_TRUE(anew[0].shownBy(stage));
    size_t latest = 0;  // the last layout whose searches were shown
    for (int move = 1; move <= 8; ++move) {
        SCOPED_TRACE(move);
        Layout next = dragged.back();
        next.walls[0].centre.x += 1.3;
        next.walls[0].centre.z -= 0.7;
        ASSERT_TRUE(stage.move(next));
        ASSERT_TRUE(stage.searchesWait());  // the moved layout's runs go on beside the passes
        dragged.push_back(next);
        anew.emplace_back(next);
        if (move % 3 == 0) stage.waitForSearches();
        stage.takeSearches();
        if (!stage.searchesWait()) {
            EXPECT_TRUE(anew.back().shownBy(stage));
            latest = dragged.size() - 1;
            continue;
        }
        size_t at = latest;
        while (at < anew.size() && !anew[at].shownBy(stage)) ++at;
        ASSERT_LT(at, anew.size()) << "the paths shown are of no layout dragged";
        latest = at;
    }
    stage.waitForSearches();
    EXPECT_FALSE(stage.searchesWait());
    EXPECT_TRUE(anew.back().shownBy(stage));
    EXPECT_GT(stage.pathUpdates(), 0u);
}

// Through the explorer: paths show while the wall is dragged, and once released the stage
// made for the end shows the final layout's searches, whatever the runs left going do.
TEST_F(LiveEditTest, ADragOnALargeGridShowsPathsAndEndsOnTheFinalLayoutsSearches) {
    LivePass& explorer = open(scratch(kLargeSearchField));
    explorer.pass();
    display.pressed = {ExplorerKey::kMethod};  // theta, then every method
    explorer.pass();
    ASSERT_EQ(explorer.method(), LiveStage::kAllMethods);
    // The first view looks straight down on the floor's centre from a height to frame it.
    const double eye = explorer.stage().camera().getPosition().y;
    const auto pointAt = [&](double x, double z, double height) {
        const double perUnit = 256.0 / ((eye - height) * std::tan(fk_Scene::kFieldOfViewY / 2.0));
        display.keys.moveTo(int(std::lround(256.0 + x * perUnit)),
                            int(std::lround(256.0 + z * perUnit)));
    };
    pointAt(20.0, -22.0, World::kWallHeight / 2);  // the second wall's top face
    display.pressLeft();
    explorer.pass();
    ASSERT_EQ(explorer.editor().selectedWall(), 1);
    const LiveStage* const dragged = &explorer.stage();
    for (int pass = 1; pass <= 6; ++pass) {
        pointAt(20.0 - pass * 0.9, -22.0 + pass * 0.4, World::kWallHeight / 2);
        explorer.pass();
        ASSERT_EQ(&explorer.stage(), dragged);
    }
    // Passes without a move until the runs have caught up with the pointer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (explorer.stage().searchesWait() && std::chrono::steady_clock::now() < deadline) {
        explorer.pass();
    }
    ASSERT_FALSE(explorer.stage().searchesWait());
    EXPECT_TRUE(SearchedAnew(explorer.stage().layout()).shownBy(explorer.stage()));
    EXPECT_GT(explorer.stage().pathLine(kSearchMethodCount - 1).getSegments().size(), 0u);
    // One more move, released at once while its run goes on.
    pointAt(20.0 - 7 * 0.9, -22.0 + 7 * 0.4, World::kWallHeight / 2);
    explorer.pass();
    display.keys.release(fk_MOUSE1);
    explorer.pass();
    ASSERT_EQ(explorer.editor().grabbed(), LayoutEditor::Grabbed::kNothing);
    const SearchedAnew atTheEnd(explorer.stage().layout());
    EXPECT_TRUE(atTheEnd.shownBy(explorer.stage()));
    EXPECT_FALSE(explorer.stage().searchesWait());
    while (BackgroundSearch::runsAlive() > 0 && std::chrono::steady_clock::now() < deadline) {
        explorer.pass();
    }
    EXPECT_TRUE(atTheEnd.shownBy(explorer.stage()));
}

// A stage destroyed while its searches run leaves at once; the run stops on its own and frees
// what it held (the sanitizer build finds a leak).
TEST_F(LiveEditTest, AStageDestroyedWhileItsSearchesRunLeavesThemToEnd) {
    const Layout first = readOrFail(scratch(kLargeSearchField));
    {
        LiveStage stage(first, display, FieldLayers{}, LiveStage::kAllMethods, LiveStage::Report{});
        Layout next = first;
        next.walls[0].centre.x += 2.0;
        ASSERT_TRUE(stage.move(next));
        ASSERT_TRUE(stage.searchesWait());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (BackgroundSearch::runsAlive() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(BackgroundSearch::runsAlive(), 0);
}

// On a grid too large to search beside the passes no run starts: the paths wait for the
// drag's end, and the panel's searches are none until then.
TEST_F(LiveEditTest, OnTheLargestGridsADragsSearchesWaitForItsEnd) {
    // 2049 cells a side, bfs followed from a start 80 cells from the goal: some 20 000 cells
    // expanded, too many for a pass.
    const Layout first = readOrFail(scratch(R"(start = [-40, -40]
goal = [0, -40]

[grid]
cells = 2049
cell_size = 0.5

[[wall]]
centre = [40, 40]
size = [4, 1]
)"));
    LiveStage stage(first, display, FieldLayers{},
                    int32_t(findSearchMethod("bfs") - kSearchMethods), LiveStage::Report{});
    ASSERT_FALSE(stage.plan().followed.empty());
    ASSERT_FALSE(stage.searchesBeside());
    Layout next = first;
    next.walls[0].centre.x += 1.0;
    ASSERT_TRUE(stage.move(next));
    EXPECT_TRUE(stage.searchesWait());
    EXPECT_EQ(BackgroundSearch::runsAlive(), 0);
    EXPECT_TRUE(stage.plan().followed.empty());
    EXPECT_TRUE(stage.searches().empty());
}

TEST_F(LiveEditTest, AZoneAddedAtThePointerMakesTheFieldOneOfCostsAndIsEditedAsAWall) {
    LivePass& explorer = open(example("demo.toml"));
    EXPECT_EQ(explorer.overlay().unit, 1);
    const int32_t steps = explorer.stage().plan().map.view().at(0, 0).distance;
    pointAt(-12.5, 12.5);
    display.pressed = {ExplorerKey::kAddZone, ExplorerKey::kCostUp, ExplorerKey::kCostUp};
    explorer.pass();
    ASSERT_EQ(explorer.stage().layout().zones.size(), 1u);
    const LayoutZone& zone = explorer.stage().layout().zones[0];
    EXPECT_NEAR(zone.centre.x, -12.5, 0.1);
    EXPECT_EQ(zone.cost, 20);  // 5, then two steps up
    const ConstGridView grid = explorer.stage().plan().map.view();
    const CellIndex in = grid.geometry().cellAt({-12.5, 0.0, 12.5});
    EXPECT_EQ(grid.at(in.i, in.j).zoneCost, 20);
    // A least-cost field now, its numbers shown in whole edge steps.
    EXPECT_TRUE(explorer.stage().plan().plansCosts());
    EXPECT_EQ(explorer.overlay().unit, GridPlanner::kEdgeStep);
    EXPECT_GE(grid.at(0, 0).distance, steps * GridPlanner::kEdgeStep);
    EXPECT_EQ(explorer.stage().zoneOutlines().getSegments().size(), 4u);
    EXPECT_EQ(explorer.stage().selected().kind, LayoutEditor::Selection::Kind::kZone);
    EXPECT_EQ(explorer.stage().outline().getSegments().size(), 4u);

    // Dragged by a point of it that no wall covers, then deleted.
    pointAt(-13.5, 13.5);
    display.pressLeft();
    explorer.pass();
    EXPECT_EQ(explorer.editor().grabbed(), LayoutEditor::Grabbed::kZone);
    pointAt(-13.5, 8.5);
    explorer.pass();
    EXPECT_NEAR(explorer.stage().layout().zones[0].centre.z, 7.5, 0.1);
    display.keys.release(fk_MOUSE1);
    display.pressed = {ExplorerKey::kZones};
    explorer.pass();
    EXPECT_EQ(explorer.stage().zoneOutlines().getSegments().size(), 0u);
    display.pressed = {ExplorerKey::kDeleteWall};
    explorer.pass();
    EXPECT_TRUE(explorer.stage().layout().zones.empty());
    EXPECT_FALSE(explorer.stage().plan().plansCosts());
    EXPECT_EQ(explorer.overlay().unit, 1);
    EXPECT_EQ(explorer.stage().plan().map.view().at(0, 0).distance, steps);
    for (int k = 0; k < 5; ++k) display.pressed.push_back(ExplorerKey::kUndo);
    explorer.pass();
    EXPECT_FALSE(explorer.unsaved());
}

TEST_F(LiveEditTest, TheCameraButtonsDoNotEditAndALeftPressStartsNothingDuringThem) {
    LivePass& explorer = open(example("demo.toml"));
    const Layout original = explorer.editor().layout();
    const uint64_t revision = explorer.editor().revision();
    // After every pass: no wall moved, in the window or in the plan, and no edit was made.
    auto nothingEdited = [&] {
        EXPECT_EQ(explorer.editor().revision(), revision);
        EXPECT_TRUE(explorer.editor().layout() == original);
        EXPECT_TRUE(explorer.stage().layout() == original);
        EXPECT_TRUE(blockedAt(explorer.stage(), -12.5, -2.5));  // wall 0 where it stood
    };
    // The left + right chord zooms, in either order; the right button alone orbits. Pressed
    // over wall 0's top face, the left button grabs and selects nothing during the chord.
    pointAt(5.0, -2.5, World::kWallHeight / 2);
    display.keys.press(fk_MOUSE3);
    explorer.pass();
    display.pressLeft();
    auto nothingGrabbed = [&] {
        nothingEdited();
        EXPECT_EQ(explorer.editor().grabbed(), LayoutEditor::Grabbed::kNothing);
        EXPECT_EQ(explorer.editor().selectedWall(), -1);
        EXPECT_EQ(explorer.stage().selected().index, -1);
    };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        display.keys.moveBy(0, -4);
        explorer.pass();
        nothingGrabbed();
    }
    display.keys.release(fk_MOUSE3);  // left still held: not a new press
    display.keys.moveBy(0, -20);
    explorer.pass();
    nothingGrabbed();
    display.keys.releaseAll();
    explorer.pass();
    nothingGrabbed();

    // The other order: the left button grabs the wall, the right one joins before any move,
    // which lets the wall go: the moves of the chord do not drag it.
    pointAt(5.0, -2.5, World::kWallHeight / 2);
    display.pressLeft();
    explorer.pass();
    EXPECT_EQ(explorer.editor().grabbed(), LayoutEditor::Grabbed::kWall);
    EXPECT_EQ(explorer.editor().selectedWall(), 0);
    nothingEdited();
    display.keys.press(fk_MOUSE3);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        display.keys.moveBy(0, -4);
        explorer.pass();
        nothingEdited();
        EXPECT_EQ(explorer.editor().grabbed(), LayoutEditor::Grabbed::kNothing);
    }
    display.keys.releaseAll();
    explorer.pass();
    nothingEdited();
    EXPECT_EQ(explorer.editor().grabbed(), LayoutEditor::Grabbed::kNothing);
}

TEST_F(LiveEditTest, TheFileChangedUnderUnsavedEditsKeepsThemUntilSavedOrReadAgain) {
    const std::string head = "# Two walls.\nstart = [-15, -15]\ngoal = [15, 15]\n";
    const std::string wall = "[[wall]]\ncentre = [0, 0]\nsize = [10, 5]\n";
    const std::string path = scratch(head + wall);
    LivePass& explorer = open(path);
    watch.change = false;

    pointAt(10.0, -10.0);
    display.pressed = {ExplorerKey::kAddWall};
    explorer.pass();
    const Layout edited = explorer.editor().layout();
    ASSERT_EQ(edited.walls.size(), 2u);
    ASSERT_TRUE(explorer.unsaved());

    // Someone else saves the file: the edits stay, and the window and stderr say what to do.
    const std::string theirs = head + "[[wall]]\ncentre = [5, 5]\nsize = [5, 5]\n";
    write(theirs);
    settle(explorer);
    EXPECT_TRUE(explorer.stage().layout() == edited);
    EXPECT_TRUE(explorer.editor().layout() == edited);
    const std::string& notice = explorer.overlay().notice;
    EXPECT_NE(notice.find(path + " changed on disk"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Ctrl+S"), std::string::npos);
    EXPECT_NE(notice.find(path + ".bak"), std::string::npos);
    EXPECT_NE(notice.find("Ctrl+R"), std::string::npos);
    EXPECT_EQ(errors.str(), notice + "\n");
    EXPECT_EQ(text.str().find("read again"), std::string::npos);

    // Ctrl+S writes the window's layout, their file kept beside it; the watch then sees the
    // view's own save, which reads nothing again and keeps the undo steps.
    text.str("");
    display.pressed = {ExplorerKey::kSave};
    explorer.pass();
    Layout saved;
    LayoutError error;
    ASSERT_TRUE(readLayout(path, saved, error)) << error.text();
    EXPECT_TRUE(saved == edited);
    std::ifstream bak(path + ".bak", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bak), {}), theirs);
    EXPECT_EQ(explorer.overlay().notice, "");
    EXPECT_NE(explorer.overlay().status.find("saved " + path), std::string::npos);
    EXPECT_NE(text.str().find(explorer.overlay().status + "\n"), std::string::npos);
    std::ifstream back(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}).rfind("# Two walls.\n", 0), 0u);
    EXPECT_FALSE(explorer.unsaved());
    watch.change = true;
    settle(explorer);
    EXPECT_EQ(text.str().find("read again"), std::string::npos);
    display.pressed = {ExplorerKey::kUndo};
    explorer.pass();
    EXPECT_EQ(explorer.editor().layout().walls.size(), 1u);

    // Read again with Ctrl+R: the edits go, the file's layout is shown.
    ASSERT_TRUE(explorer.unsaved());
    display.pressed = {ExplorerKey::kReload};
    explorer.pass();
    EXPECT_TRUE(explorer.editor().layout() == edited);
    EXPECT_FALSE(explorer.unsaved());
    EXPECT_NE(text.str().find("read again"), std::string::npos);

    // With nothing unsaved, an outside save is read as before.
    write(head + wall);
    settle(explorer);
    EXPECT_EQ(explorer.stage().layout().walls.size(), 1u);
    EXPECT_EQ(explorer.overlay().notice, "");
}

TEST_F(LiveEditTest, ASaveThatFailsSaysSoAndKeepsTheEditsAndTheFile) {
    struct Failing : LayoutFile::Operations {
        bool writeNew(const std::string&, const std::string&) override {
            errno = ENOSPC;
            return false;
        }
    } failing;
    const std::string original = "start = [-15, -15]\ngoal = [15, 15]\n";
    const std::string path = scratch(original);
    explorer_ = std::make_unique<LivePass>(path, readOrFail(path), display, watch, clock, text,
                                           formatted(), errors, &failing);
    pointAt(0.0, 0.0);
    display.pressed = {ExplorerKey::kAddWall, ExplorerKey::kSave};
    explorer_->pass();
    EXPECT_NE(errors.str().find("cannot save " + path), std::string::npos) << errors.str();
    EXPECT_EQ(explorer_->overlay().status + "\n", errors.str());
    EXPECT_EQ(explorer_->editor().layout().walls.size(), 1u);
    EXPECT_TRUE(explorer_->unsaved());
    std::ifstream kept(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), original);
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file operations of a save, counting the recovery file's writes (through a temporary file
// named after it) and, when told to, failing the layout file's own.
struct WatchedWrites : LayoutFile::Operations {
    bool writeNew(const std::string& path, const std::string& bytes) override {
        const bool recovery = path.find(".recovery.") != std::string::npos;
        recoveryWrites += recovery ? 1 : 0;
        if (failSaves && !recovery) {
            errno = EROFS;
            return false;
        }
        return FileOperations::writeNew(path, bytes);
    }
    int recoveryWrites = 0;
    bool failSaves = false;
};

class ScriptedQuestion : public CloseQuestion {
  public:
    explicit ScriptedQuestion(CloseAnswer answer) : answer_(answer) {}
    CloseAnswer ask(const std::string& question) override {
        asked.push_back(question);
        return answer_;
    }
    std::vector<std::string> asked;

  private:
    CloseAnswer answer_;
};

TEST_F(LiveEditTest, TheEditsGoToTheRecoveryFileOnceQuietAndASaveOrUndoingThemRemovesIt) {
    WatchedWrites writes;
    const std::string path = scratch("start = [-15, -15]\ngoal = [15, 15]\n");
    const std::string recovery = path + ".recovery";
    watch.change = false;
    explorer_ = std::make_unique<LivePass>(path, readOrFail(path), display, watch, clock, text,
                                           formatted(), errors, &writes);
    LivePass& explorer = *explorer_;
    const uint32_t quiet = LivePass::kRecoveryQuietMs;

    // Edits a little less than the quiet time apart: none is kept yet.
    pointAt(0.0, 0.0);
    for (ExplorerKey key : {ExplorerKey::kAddWall, ExplorerKey::kLonger, ExplorerKey::kWider}) {
        display.pressed = {key};
        explorer.pass();
        clock.now += quiet - 1;
        explorer.pass();
    }
    EXPECT_FALSE(exists(recovery));
    EXPECT_EQ(writes.recoveryWrites, 0);
    // Quiet long enough: the window's layout is kept, once.
    clock.now += 1;
    explorer.pass();
    ASSERT_TRUE(exists(recovery));
    EXPECT_TRUE(readOrFail(recovery) == explorer.editor().layout());
    for (int k = 0; k < 3; ++k) {
        clock.now += quiet;
        explorer.pass();
    }
    EXPECT_EQ(writes.recoveryWrites, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 2)
        << "only the layout and its recovery file";

    // A save removes it at once, and nothing brings it back.
    display.pressed = {ExplorerKey::kSave};
    explorer.pass();
    EXPECT_FALSE(exists(recovery));
    clock.now += quiet;
    explorer.pass();
    EXPECT_FALSE(exists(recovery));
    EXPECT_EQ(writes.recoveryWrites, 1);

    // An edit kept, then undone: with nothing unsaved, the file goes once quiet.
    display.pressed = {ExplorerKey::kLonger};
    explorer.pass();
    clock.now += quiet;
    explorer.pass();
    ASSERT_TRUE(exists(recovery));
    display.pressed = {ExplorerKey::kUndo};
    explorer.pass();
    ASSERT_FALSE(explorer.unsaved());
    clock.now += quiet;
    explorer.pass();
    EXPECT_FALSE(exists(recovery));
    EXPECT_EQ(writes.recoveryWrites, 2);
}

TEST_F(LiveEditTest, TheCloseAsksOnlyAboutUnsavedEditsAndDoesWhatTheAnswerSays) {
    const std::string original = "start = [-15, -15]\ngoal = [15, 15]\n";
    const struct {
        const char* name;
        bool edited;
        CloseAnswer answer;
        bool saveFails;
        bool closes;
        bool saved;         // the file holds the edit
        bool recoveryKept;  // the recovery file is still there
    } cases[] = {
        {"nothing unsaved", false, CloseAnswer::kCancel, false, true, false, false},
        {"save", true, CloseAnswer::kSave, false, true, true, false},
        {"discard", true, CloseAnswer::kDiscard, false, true, false, false},
        {"cancel", true, CloseAnswer::kCancel, false, false, false, true},
        {"save that fails", true, CloseAnswer::kSave, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch(original);
        const std::string recovery = path + ".recovery";
        std::filesystem::remove(recovery);
        watch.change = false;
        errors.str("");
        WatchedWrites writes;
        writes.failSaves = c.saveFails;
        explorer_ = std::make_unique<LivePass>(path, readOrFail(path), display, watch, clock, text,
                                               formatted(), errors, &writes);
        if (c.edited) {
            pointAt(0.0, 0.0);
            display.pressed = {ExplorerKey::kAddWall};
            explorer_->pass();
            clock.now += LivePass::kRecoveryQuietMs;
            explorer_->pass();
            ASSERT_TRUE(exists(recovery));
        }
        ScriptedQuestion question(c.answer);
        EXPECT_EQ(explorer_->mayClose(question), c.closes);
        EXPECT_EQ(question.asked,
                  c.edited ? std::vector<std::string>{path + " has unsaved edits: save them "
                                                             "before closing?"}
                           : std::vector<std::string>{});
        EXPECT_EQ(readOrFail(path).walls.size(), c.saved ? 1u : 0u);
        EXPECT_EQ(exists(recovery), c.recoveryKept);
        EXPECT_EQ(explorer_->unsaved(), c.edited && !c.saved);
        if (c.saveFails) {
            EXPECT_NE(errors.str().find("cannot save " + path), std::string::npos) << errors.str();
            EXPECT_EQ(explorer_->overlay().status + "\n", errors.str());
            EXPECT_EQ(bytesOf(path), original);
        }
    }
}

TEST_F(LiveEditTest, ARecoveryFileFoundAtTheStartIsSaidKeptAndRestoredByItsKey) {
    const std::string original = "# Mine.\nstart = [-15, -15]\ngoal = [15, 15]\n";
    const std::string kept = original + "[[wall]]\ncentre = [0, 0]\nsize = [10, 5]\n";
    for (const bool newer : {true, false}) {
        SCOPED_TRACE(newer ? "newer than the layout" : "older");
        const std::string path = scratch(original);
        const std::string recovery = path + ".recovery";
        std::ofstream(recovery, std::ios::binary) << kept;
        const auto written = std::filesystem::last_write_time(path);
        std::filesystem::last_write_time(recovery,
                                         written + std::chrono::seconds(newer ? 10 : -10));
        const Layout recovered = readOrFail(recovery);
        watch.change = false;
        errors.str("");
        text.str("");
        LivePass& explorer = open(path);
        const std::string said = explorer.overlay().recovery;
        EXPECT_NE(said.find(recovery + (newer ? " holds edits not saved" : " is older than ")),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("Ctrl+Shift+R restores"), std::string::npos) << said;
        EXPECT_EQ(errors.str(), said + "\n");
        EXPECT_FALSE(explorer.unsaved());

        // Perhaps the only copy of those edits: the window's own do not go over it.
        pointAt(10.0, -10.0);
        display.pressed = {ExplorerKey::kAddWall};
        explorer.pass();
        clock.now += LivePass::kRecoveryQuietMs;
        explorer.pass();
        EXPECT_EQ(bytesOf(recovery), kept);
        EXPECT_EQ(explorer.overlay().recovery, said);

        // Its key makes its layout the window's, unsaved and one undo step away.
        display.pressed = {ExplorerKey::kRestore};
        explorer.pass();
        EXPECT_TRUE(explorer.editor().layout() == recovered);
        EXPECT_TRUE(explorer.stage().layout() == recovered);
        EXPECT_TRUE(explorer.unsaved());
        EXPECT_EQ(explorer.overlay().recovery, "");
        EXPECT_NE(text.str().find("restored the edits of " + recovery), std::string::npos);
        display.pressed = {ExplorerKey::kUndo};
        explorer.pass();
        EXPECT_EQ(explorer.editor().layout().walls.size(), 1u);
        EXPECT_FALSE(explorer.editor().layout() == recovered);
        display.pressed = {ExplorerKey::kRedo};
        explorer.pass();

        // Restored, it is the window's own: a save writes its layout and removes it.
        display.pressed = {ExplorerKey::kSave};
        explorer.pass();
        EXPECT_TRUE(readOrFail(path) == recovered);
        EXPECT_EQ(bytesOf(path).rfind("# Mine.\n", 0), 0u);
        EXPECT_FALSE(exists(recovery));
    }
}

TEST_F(LiveEditTest, TheClearanceBandIsDrawnApartAndTheWaveIsReplayedRingByRing) {
    // The wall's right face lies 1.5 short of a column of cell centres.
    LivePass& explorer =
        open(scratch("start = [-15, -15]\ngoal = [15, 15]\n[[wall]]\n"
                     "centre = [1, 0]\nsize = [10, 5]\n"));
    EXPECT_FALSE(explorer.clearanceShown());
    auto bandCells = [&] {
        int band = 0;
        const LiveStage& stage = explorer.stage();
        const ConstGridView grid = stage.plan().map.view();
        const int32_t n = grid.size();
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                if (!grid.at(i, j).inClearance) continue;
                ++band;
                EXPECT_TRUE(grid.at(i, j).blocked);
                const uint8_t* t = &stage.field().getPixels()[(size_t(j) * n + size_t(i)) * 4];
                EXPECT_EQ(uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2],
                          FieldColours::kClearance);
            }
        }
        return band;
    };
    EXPECT_EQ(bandCells(), 0);
    display.pressed = {ExplorerKey::kClearance};
    explorer.pass();
    EXPECT_TRUE(explorer.clearanceShown());
    EXPECT_EQ(explorer.stage().layout().planning.clearance, World::kBallRadius);
    EXPECT_GT(bandCells(), 0);
    EXPECT_FALSE(explorer.editor().layout().planning.clearance > 0.0);  // a view, not an edit
    display.pressed = {ExplorerKey::kClearance};
    explorer.pass();
    EXPECT_EQ(bandCells(), 0);

    // The wave: the goal cell first, then ring after ring until the whole field is shown.
    const int32_t farthest = explorer.overlay().farthest;
    ASSERT_GT(farthest, 5);
    const std::vector<uint8_t> whole = explorer.stage().field().getPixels();
    display.pressed = {ExplorerKey::kWave};
    explorer.pass();
    int32_t last = explorer.overlay().reached;
    EXPECT_LE(last, 1);
    int passes = 1;
    while (explorer.waveRunning()) {
        explorer.pass();
        ++passes;
        const int32_t ring = explorer.overlay().reached;
        EXPECT_GE(ring, last);
        last = ring;
        // Exactly the cells of the rings so far are shaded.
        const ConstGridView grid = explorer.stage().plan().map.view();
        const auto& pixels = explorer.stage().field().getPixels();
        for (int32_t i = 0; i < grid.size(); ++i) {
            for (int32_t j = 0; j < grid.size(); ++j) {
                const GridCell& c = grid.at(i, j);
                if (c.blocked) continue;
                const bool shown = pixels[(size_t(j) * grid.size() + size_t(i)) * 4 + 3] != 0;
                ASSERT_EQ(shown, c.distance >= 0 && c.distance <= ring) << i << "," << j;
            }
        }
    }
    EXPECT_EQ(passes, LivePass::kWavePasses);
    EXPECT_EQ(explorer.stage().field().getPixels(), whole);
    display.pressed = {ExplorerKey::kWave, ExplorerKey::kWaveEnd};
    explorer.pass();
    EXPECT_FALSE(explorer.waveRunning());
    EXPECT_EQ(explorer.stage().field().getPixels(), whole);
}

// Hue (degrees) and saturation of an 0xRRGGBB colour.
void hueAndSaturation(uint32_t rgb, double* hue, double* saturation) {
    const double r = ((rgb >> 16) & 0xff) / 255.0, g = ((rgb >> 8) & 0xff) / 255.0,
                 b = (rgb & 0xff) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), c = mx - mn;
    *saturation = mx > 0 ? c / mx : 0.0;
    double h = 0.0;
    if (c > 0 && mx == r) h = std::fmod((g - b) / c + 6.0, 6.0);
    if (c > 0 && mx == g) h = (b - r) / c + 2.0;
    if (c > 0 && mx == b) h = (r - g) / c + 4.0;
    *hue = 60.0 * h;
}

TEST(FieldImageTest, ColoursReadApartAndNeverAsAWallABallOrTheGround) {
    // Blocked, unreached, and the shading from the goal outward.
    SizedGrid grid({4, 5.0});
    GridView v = grid.view();
    const int32_t distances[4][4] = {{0, 1, 2, 3}, {1, -1, 3, 4}, {2, 3, 4, 5}, {-1, -1, 5, 6}};
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) v.at(i, j).distance = distances[i][j];
    }
    v.at(1, 1).blocked = true;
    const std::vector<uint8_t> rgba = fieldImage(v, FieldLayers{});
    auto colourOf = [&](int32_t i, int32_t j) {
        const uint8_t* t = &rgba[(size_t(j) * 4 + size_t(i)) * 4];
        EXPECT_EQ(t[3], 255);
        return uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
    };
    EXPECT_EQ(colourOf(1, 1), FieldColours::kBlocked);
    EXPECT_EQ(colourOf(3, 0), FieldColours::kUnreached);
    EXPECT_EQ(colourOf(0, 0), FieldColours::kNear);
    EXPECT_EQ(colourOf(3, 3), FieldColours::kFar);

    std::vector<uint32_t> colours = {FieldColours::kBlocked, FieldColours::kClearance,
                                     FieldColours::kUnreached};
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
            EXPECT_FALSE(saturation > 0.15 && std::abs(hue - taken) < 30.0)
                << std::hex << c << " reads like a wall, ball or the floor";
        }
        EXPECT_LT(saturation, 0.6) << std::hex << c;
    }
}

// The layers stack in the table's order: the cost layer over the shading, the zones' tint mixed
// over whatever lies under it, and never over a blocked cell.
TEST(FieldImageTest, ZonesAreMixedOverTheLayersUnderThemAndCostsOverTheShading) {
    SizedGrid grid({2, 5.0});
    GridView v = grid.view();
    GridCell& swamp = v.at(0, 0);  // in a zone of cost 20
    swamp.distance = 5;
    swamp.cost = swamp.zoneCost = 20;
    GridCell& plain = v.at(1, 0);
    plain.distance = 0;
    GridCell& wall = v.at(0, 1);  // blocked, though a zone holds its centre
    wall.blocked = true;
    wall.zoneCost = 50;
    GridCell& dear = v.at(1, 1);  // dearer by the inflation, in no zone
    dear.distance = 10;
    dear.cost = 7;

    const uint32_t brown = ZoneShade::over(0, 20, 1.0);
    const uint32_t halfway = shadeOfDistance(128, 255);  // the shading's 256 levels: 5 of 10
    // The zones' tint goes over the layers under it by the opacity of its row.
    int weight = 0;
    for (const FieldLayerRow& row : fieldLayers()) {
        if (row.key == ExplorerKey::kZones) weight = int(row.opacity * 256.0 + 0.5);
    }
    ASSERT_GT(weight, 0);
    ASSERT_LT(weight, 256);
    auto mix = [weight](uint32_t under, uint32_t over) {
        uint32_t rgb = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
            const uint32_t a = (under >> shift) & 0xff, b = (over >> shift) & 0xff;
            rgb |= ((a * (256 - weight) + b * weight + 128) >> 8) << shift;
        }
        return rgb;
    };
    const struct {
        bool shading, costs, zones;
        uint32_t swamp, plain, dear;  // 1 << 24: transparent
    } cases[] = {
        {true, false, true, mix(halfway, brown), FieldColours::kNear, FieldColours::kFar},
        {false, false, true, brown, 1u << 24, 1u << 24},
        {true, false, false, halfway, FieldColours::kNear, FieldColours::kFar},
        {true, true, false, shadeOfCost(20), shadeOfCost(1), shadeOfCost(7)},
        {true, true, true, mix(shadeOfCost(20), brown), shadeOfCost(1), shadeOfCost(7)},
    };
    for (const auto& c : cases) {
        FieldLayers layers;
        layers.shading = c.shading;
        layers.costs = c.costs;
        layers.zones = c.zones;
        const std::vector<uint8_t> rgba = fieldImage(v, layers);
        auto texel = [&](int32_t i, int32_t j) {
            const uint8_t* t = &rgba[(size_t(j) * 2 + size_t(i)) * 4];
            return t[3] == 0 ? 1u << 24 : uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
        };
        SCOPED_TRACE(std::to_string(c.shading) + std::to_string(c.costs) + std::to_string(c.zones));
        EXPECT_EQ(texel(0, 0), c.swamp);
        EXPECT_EQ(texel(1, 0), c.plain);
        EXPECT_EQ(texel(1, 1), c.dear);
        EXPECT_EQ(texel(0, 1), FieldColours::kBlocked);
    }
}

// The expanded layer paints the cells a search took, paler the earlier, over the shading; a
// cell never taken keeps the shading, and without the layer the ranks change nothing.
TEST(FieldImageTest, TheExpandedCellsAreShadedByTheOrderTheSearchTookThem) {
    SizedGrid grid({2, 5.0});
    GridView v = grid.view();
    const int32_t distances[2][2] = {{0, 1}, {1, 2}};
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t j = 0; j < 2; ++j) v.at(i, j).distance = distances[i][j];
    }
    const std::vector<int32_t> rank = {0, -1, 2, 1};  // cell (i, j) at i·2 + j
    FieldLayers layers;
    const std::vector<uint8_t> plain = fieldImage(v, layers);
    EXPECT_EQ(fieldImage(v, layers, kWholeWave, &rank), plain);
    layers.expanded = true;
    const std::vector<uint8_t> rgba = fieldImage(v, layers, kWholeWave, &rank);
    auto texel = [&](const std::vector<uint8_t>& image, int32_t i, int32_t j) {
        const uint8_t* t = &image[(size_t(j) * 2 + size_t(i)) * 4];
        return uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
    };
    auto sum = [](uint32_t c) { return (c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff); };
    EXPECT_EQ(texel(rgba, 0, 1), texel(plain, 0, 1));  // never taken
    EXPECT_GT(sum(texel(rgba, 0, 0)), sum(texel(rgba, 1, 1)));
    EXPECT_GT(sum(texel(rgba, 1, 1)), sum(texel(rgba, 1, 0)));
    for (const auto& [i, j] : {std::pair{0, 0}, {1, 0}, {1, 1}}) {
        EXPECT_NE(texel(rgba, i, j), texel(plain, i, j));
    }
}

TEST(FieldImageTest, CostColoursDeepenWithTheCostAndNeverReadAsAWallABallOrTheField) {
    // The floor, the walls and the balls are fully saturated; the distance shading is blue-green.
    double shadingHue, shadingSaturation;
    hueAndSaturation(shadeOfDistance(1, 2), &shadingHue, &shadingSaturation);
    uint32_t lighter = 0xffffff * 3;
    for (int32_t cost = 1; cost <= 255; ++cost) {
        for (const uint32_t c : {shadeOfCost(cost), ZoneShade::over(0, cost, 1.0)}) {
            double hue, saturation;
            hueAndSaturation(c, &hue, &saturation);
            EXPECT_LT(saturation, 0.7) << std::hex << c;
            EXPECT_GT(hue, 20.0) << std::hex << c << " reads like a wall";
            EXPECT_GT(std::abs(hue - shadingHue), 90.0) << std::hex << c;
        }
        const uint32_t c = shadeOfCost(cost);
        const uint32_t sum = ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
        EXPECT_LE(sum, lighter) << cost;
        lighter = sum;
    }
    EXPECT_GT(0xf0 * 3u, lighter);
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

TEST(FieldImageTest, TheImageOfEveryLayerCombinationStaysAsItWas) {
    // Every kind of cell over more than one tile of the transpose; the hashes are those of
    // the field as first drawn, so a change of any texel shows.
    SizedGrid grid({40, 1.0});
    GridView v = grid.view();
    for (int32_t i = 0; i < 40; ++i) {
        for (int32_t j = 0; j < 40; ++j) {
            GridCell& c = v.at(i, j);
            const int32_t k = (i * 7 + j * 3) % 23;
            c.distance = k == 5 ? -1 : k;
            c.blocked = k == 9 || k == 14;
            c.inClearance = k == 14;
        }
    }
    const struct {
        int32_t reached;
        bool shading, marks, numbers;
        uint64_t hash;
    } cases[] = {
        {kWholeWave, 0, 0, 0, 0x7501636cb8119725ull}, {kWholeWave, 0, 0, 1, 0x7501636cb8119725ull},
        {kWholeWave, 0, 1, 0, 0xace3937139982b67ull}, {kWholeWave, 0, 1, 1, 0xace3937139982b67ull},
        {kWholeWave, 1, 0, 0, 0x4deaf2a715344a7eull}, {kWholeWave, 1, 0, 1, 0x4deaf2a715344a7eull},
        {kWholeWave, 1, 1, 0, 0x652bb2a5b42b4b34ull}, {kWholeWave, 1, 1, 1, 0x652bb2a5b42b4b34ull},
        {6, 0, 0, 0, 0x7501636cb8119725ull},          {6, 0, 0, 1, 0x7501636cb8119725ull},
        {6, 0, 1, 0, 0xdaede6064e847eedull},          {6, 0, 1, 1, 0xdaede6064e847eedull},
        {6, 1, 0, 0, 0x5054d461644b1becull},          {6, 1, 0, 1, 0x5054d461644b1becull},
        {6, 1, 1, 0, 0x52ef0f8cae21dc10ull},          {6, 1, 1, 1, 0x52ef0f8cae21dc10ull},
    };
    for (const auto& c : cases) {
        FieldLayers layers;
        layers.shading = c.shading;
        layers.marks = c.marks;
        layers.numbers = c.numbers;
        EXPECT_EQ(fnv1a(fieldImage(v, layers, c.reached)), c.hash)
            << "reached " << c.reached << " shading " << c.shading << " marks " << c.marks
            << " numbers " << c.numbers;
    }
}

TEST_F(LivePassTest, EachLayersKeyTogglesItAndRedrawsTheField) {
    LivePass& explorer = open(example("u-trap.toml"));
    for (const FieldLayerRow& layer : fieldLayers()) {
        for (int press = 0; press < 2; ++press) {
            const FieldLayers before = explorer.layers();
            const uint64_t image = explorer.stage().field().getSerial();
            display.pressed = {layer.key};
            explorer.pass();
            EXPECT_NE(explorer.layers().*layer.shown, before.*layer.shown) << layer.name;
            EXPECT_EQ(explorer.overlay().numbers, explorer.layers().numbers) << layer.name;
            EXPECT_NE(explorer.stage().field().getSerial(), image) << layer.name << " not redrawn";
            EXPECT_EQ(explorer.stage().field().getPixels(),
                      fieldImage(explorer.stage().plan().map.view(), explorer.layers(), kWholeWave,
                                 &explorer.stage().expansionRank()))
                << layer.name;
        }
    }
}

TEST_F(LivePassTest, TheExpansionIsReplayedCellByCellInTheOrderTheSearchTookThem) {
    LivePass& explorer = open(example("u-trap.toml"));
    const LiveStage& stage = explorer.stage();
    const std::vector<int32_t>& rank = stage.expansionRank();
    const int32_t cells = stage.expansionLength();
    ASSERT_GT(cells, 10);
    ASSERT_FALSE(explorer.layers().expanded);
    display.pressed = {ExplorerKey::kExpansion};
    explorer.pass();
    ASSERT_TRUE(explorer.layers().expanded);  // the replay shows the expanded layer
    FieldLayers without = explorer.layers();
    without.expanded = false;
    const ConstGridView grid = stage.plan().map.view();
    const std::vector<uint8_t> taken = fieldImage(grid, explorer.layers(), kWholeWave, &rank);
    const std::vector<uint8_t> untaken = fieldImage(grid, without, kWholeWave, &rank);
    int32_t last = -1;
    int passes = 1;
    while (explorer.expansionRunning()) {
        const int32_t shown = explorer.expansionShown();
        EXPECT_GE(shown, last);
        EXPECT_LT(shown - last, 2) << "more than a cell a pass on a small search";
        last = shown;
        // Exactly the cells taken so far wear the expanded layer's shade.
        const std::vector<uint8_t>& pixels = stage.field().getPixels();
        for (size_t c = 0; c < rank.size(); ++c) {
            if (rank[c] < 0) continue;
            const size_t i = c / size_t(grid.size()), j = c % size_t(grid.size());
            const size_t t = (j * size_t(grid.size()) + i) * 4;
            const std::vector<uint8_t>& expected = rank[c] <= shown ? taken : untaken;
            ASSERT_TRUE(std::equal(&pixels[t], &pixels[t] + 4, &expected[t]))
                << "cell " << i << "," << j << " rank " << rank[c] << " shown " << shown;
        }
        explorer.pass();
        ++passes;
    }
    EXPECT_EQ(passes, std::min(cells * LivePass::kPassesPerTaken, LivePass::kExpansionPasses));
    EXPECT_EQ(explorer.expansionShown(), kWholeWave);
    EXPECT_EQ(stage.field().getPixels(), taken);
    // E ends it at once.
    display.pressed = {ExplorerKey::kExpansion, ExplorerKey::kWaveEnd};
    explorer.pass();
    EXPECT_FALSE(explorer.expansionRunning());
    EXPECT_EQ(stage.field().getPixels(), taken);
}

TEST_F(LivePassTest, ThePanelGivesEachSearchAsTheHeadlessRunFindsIt) {
    const struct {
        const char* layout;
        const char* jpsName;  // jump points need uniform costs: astar runs for them on a swamp
    } cases[] = {{"u-trap.toml", "jps "}, {"swamp.toml", "jps as astar "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        LivePass& explorer = open(example(c.layout));
        EXPECT_TRUE(explorer.overlay().searches.empty());
        display.pressed = {ExplorerKey::kSearches};
        explorer.pass();
        const auto& lines = explorer.overlay().searches;
        ASSERT_EQ(lines.size(), kSearchMethodCount + 1);
        EXPECT_FALSE(lines[0].swatch);  // the heading
        std::vector<const SearchMethod*> all;
        for (const SearchMethod& m : kSearchMethods) all.push_back(&m);
        std::ostringstream report;
        reportSearches(report, explorer.stage().plan(), all);
        size_t k = 0;
        for (const std::string& line : linesOf(report.str())) {
            if (line.find(" units, ") == std::string::npos) continue;  // a fallback's sentence
            const SearchMethod& method = kSearchMethods[k];
            const auto& shown = lines[k + 1];
            SCOPED_TRACE(shown.text);
            EXPECT_EQ(shown.swatch, method.colour);
            EXPECT_EQ(
                shown.text.rfind(
                    method.name == std::string("jps") ? c.jpsName : method.name + std::string(" "),
                    0),
                0u);
            // The same length and cells expanded: "path 75.00 units, 16 cells, expanded 50, ...".
            const size_t path = line.find("path ") + 5, expanded = line.find("expanded ") + 9;
            const std::string length = line.substr(path, line.find(' ', path) - path);
            const std::string taken = line.substr(expanded, line.find(',', expanded) - expanded);
            EXPECT_NE(shown.text.find(" " + length + " "), std::string::npos);
            EXPECT_NE(shown.text.find(" " + taken + " "), std::string::npos);
            ++k;
        }
        EXPECT_EQ(k, kSearchMethodCount);
        display.pressed = {ExplorerKey::kSearches};
        explorer.pass();
        EXPECT_TRUE(explorer.overlay().searches.empty());
    }
}

TEST(StageViewerTest, TheGuideStepsBy8UntilItsLinesStandAFewPixelsApart) {
    const struct {
        double cellPx;
        int32_t step;
    } cases[] = {{58.0, 1}, {6.0, 1}, {5.9, 8}, {0.75, 8}, {0.74, 64}, {0.0001, 262144}};
    for (const auto& c : cases) EXPECT_EQ(StageViewer::guideStep(c.cellPx), c.step) << c.cellPx;
}

TEST_F(LivePassTest, TheGuideThinsOutAndTheDepthRangeNarrowsAsTheCameraGoesFar) {
    const struct {
        int32_t cells;
        double cellSize;
        int32_t step;  // at the first picture, from three half-widths above the floor
    } cases[] = {{8, 5.0, 1}, {48, 2.0, 1}, {1024, 0.15, 64}, {1024, 0.25, 64}, {1024, 1.0, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cells) + " cells of " + std::to_string(c.cellSize));
        LivePass& explorer = open(
            scratch("start = [-1, -1]\ngoal = [1, 1]\n[grid]\ncells = " + std::to_string(c.cells) +
                    "\ncell_size = " + std::to_string(c.cellSize) + "\n"));
        explorer.pass();
        const LiveStage& stage = explorer.stage();
        EXPECT_EQ(stage.guideStep(), c.step);
        // The depth range reaches from above the walls' tops past the floor's far corner, with
        // a near plane far enough out that layers 0.005 apart stay apart on a 24-bit buffer.
        const double height = stage.camera().getPosition().y;
        const fk_Scene& scene = stage.scene();
        EXPECT_LT(scene.getNear(), height - World::kWallHeight / 2.0);
        EXPECT_GT(scene.getFar(), height + stage.layout().halfFloor() * std::sqrt(2.0));
        const double resolution = height * height / (scene.getNear() * double(1 << 24));
        EXPECT_LT(resolution, 0.005 / 4.0) << "near " << scene.getNear();
    }

    // Zooming in on the large floor, the guide steps down to every cell, never up.
    int32_t step = explorer_->stage().guideStep();
    for (int notch = 0; notch < 400 && step > 1; ++notch) {
        display.keys.scrollWheel(-1);
        explorer_->pass();
        EXPECT_LE(explorer_->stage().guideStep(), step);
        step = explorer_->stage().guideStep();
    }
    EXPECT_EQ(step, 1);
}

// Paths answered from a script, in order; an empty answer is a cancel.
class ScriptedPaths : public PathQuestion {
  public:
    std::optional<std::string> ask(PathPurpose purpose, const std::string&) override {
        asked.push_back(purpose);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<PathPurpose> asked;
};

class LiveSwitchTest : public LiveEditTest {
  protected:
    static constexpr const char* kOriginal = "# Mine.\nstart = [-15, -15]\ngoal = [15, 15]\n";

    // The explorer on a fresh file, with one wall added and kept for recovery when `edited`.
    LivePass& openEdited(bool edited, CloseAnswer answer = CloseAnswer::kCancel) {
        const std::string path = scratch(kOriginal);
        std::filesystem::remove(path + ".recovery");
        watch.change = false;
        question = std::make_unique<ScriptedQuestion>(answer);
        LivePass& explorer = open(path);
        explorer.allowSwitching({question.get(), &paths, {}});
        if (edited) {
            pointAt(0.0, 0.0);
            press(ExplorerKey::kAddWall);
            clock.now += LivePass::kRecoveryQuietMs;
            explorer.pass();
            EXPECT_TRUE(exists(path + ".recovery"));
        }
        return explorer;
    }
    void press(ExplorerKey key) {
        display.pressed = {key};
        explorer_->pass();
    }

    ScriptedPaths paths;
    std::unique_ptr<ScriptedQuestion> question;
};

TEST_F(LiveSwitchTest, SaveAsWritesTheWindowsLayoutThereAndTheViewGoesOnThere) {
    LivePass& explorer = openEdited(true);
    const std::string first = explorer.path();
    const std::string other = folder_.file("other.toml");
    std::ofstream(other, std::ios::binary) << "# Someone's.\nstart = [0, 0]\ngoal = [5, 5]\n";
    paths.answers = {other};
    press(ExplorerKey::kSaveAs);
    EXPECT_EQ(paths.asked, std::vector<PathPurpose>{PathPurpose::kSaveAs});
    EXPECT_EQ(explorer.path(), other);
    EXPECT_FALSE(explorer.unsaved());
    EXPECT_EQ(readOrFail(other).walls.size(), 1u);
    // The top comment goes with the layout; the file replaced is kept; the first file is as it
    // was and its recovery file, whose edits are now saved, gone.
    EXPECT_EQ(bytesOf(other).rfind("# Mine.\n", 0), 0u) << bytesOf(other);
    EXPECT_EQ(bytesOf(other + ".bak"), "# Someone's.\nstart = [0, 0]\ngoal = [5, 5]\n");
    EXPECT_EQ(bytesOf(first), kOriginal);
    EXPECT_FALSE(exists(first + ".recovery"));
    EXPECT_EQ(explorer.overlay().status,
              "saved " + other + "; the previous file is kept as " + other + ".bak");

    // From now on the edits go to the new file.
    pointAt(10.0, 10.0);
    press(ExplorerKey::kAddWall);
    press(ExplorerKey::kSave);
    EXPECT_EQ(readOrFail(other).walls.size(), 2u);
    EXPECT_EQ(bytesOf(first), kOriginal);

    // A cancelled chooser changes nothing.
    press(ExplorerKey::kSaveAs);
    EXPECT_EQ(explorer.path(), other);
}

TEST_F(LiveSwitchTest, OpenAndNewAskAboutUnsavedEditsAndDoWhatTheAnswerSays) {
    const std::string opened = folder_.file("opened.toml");
    std::ofstream(opened) << "start = [-5, -5]\ngoal = [5, 5]\n[[wall]]\ncentre = [0, 0]\n"
                             "size = [5, 5]\n[[wall]]\ncentre = [10, 0]\nsize = [5, 5]\n";
    const std::string fresh = folder_.file("fresh.toml");
    const struct {
        const char* name;
        ExplorerKey key;
        bool edited;
        CloseAnswer answer;
        bool moves;  // the view goes to the file chosen
        size_t savedWalls;
    } cases[] = {
        {"open, nothing unsaved", ExplorerKey::kOpen, false, CloseAnswer::kCancel, true, 0},
        {"open, save", ExplorerKey::kOpen, true, CloseAnswer::kSave, true, 1},
        {"open, discard", ExplorerKey::kOpen, true, CloseAnswer::kDiscard, true, 0},
        {"open, cancel", ExplorerKey::kOpen, true, CloseAnswer::kCancel, false, 0},
        {"new, save", ExplorerKey::kNew, true, CloseAnswer::kSave, true, 1},
        {"new, discard", ExplorerKey::kNew, true, CloseAnswer::kDiscard, true, 0},
        {"new, cancel", ExplorerKey::kNew, true, CloseAnswer::kCancel, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(fresh);
        LivePass& explorer = openEdited(c.edited, c.answer);
        const std::string first = explorer.path();
        const bool opening = c.key == ExplorerKey::kOpen;
        paths.asked.clear();
        paths.answers = {opening ? opened : fresh};
        press(c.key);
        const std::string doing = opening ? "opening another layout" : "starting a new layout";
        EXPECT_EQ(question->asked, c.edited
                                       ? std::vector<std::string>{first +
                                                                  " has unsaved edits: save them "
                                                                  "before " +
                                                                  doing + "?"}
                                       : std::vector<std::string>{});
        // The path is asked for only once the edits are seen to.
        EXPECT_EQ(paths.asked.size(), c.moves ? 1u : 0u);
        EXPECT_EQ(explorer.path(), c.moves ? (opening ? opened : fresh) : first);
        EXPECT_EQ(readOrFail(first).walls.size(), c.savedWalls);
        // Edits saved or dropped leave no recovery file; kept in the window, they keep theirs.
        EXPECT_EQ(exists(first + ".recovery"), !c.moves);
        EXPECT_EQ(explorer.unsaved(), !c.moves);
        if (!c.moves) continue;
        const Layout shown = explorer.stage().layout();
        EXPECT_EQ(shown.walls.size(), opening ? 2u : 0u);
        if (opening) continue;
        // A new layout is written only by a save, there.
        EXPECT_TRUE(explorer.editor().layout() == LivePass::newLayout());
        EXPECT_FALSE(exists(fresh));
        EXPECT_NE(explorer.overlay().notice.find(fresh + " is a new layout"), std::string::npos);
        press(ExplorerKey::kSave);
        EXPECT_TRUE(readOrFail(fresh) == LivePass::newLayout());
    }

    // A file that cannot be used leaves the window on its layout and says why.
    LivePass& explorer = openEdited(false);
    const std::string bad = folder_.file("bad.toml");
    std::ofstream(bad) << "start = [0, 0\n";
    paths.answers = {bad};
    press(ExplorerKey::kOpen);
    EXPECT_NE(explorer.path(), bad);
    EXPECT_NE(explorer.overlay().status.find("bad.toml"), std::string::npos);
}

TEST_F(LiveSwitchTest, ThePictureKeyAsksForTheFirstFreeNameBesideTheLayout) {
    LivePass& explorer = openEdited(false);
    const std::string stem = explorer.path().substr(0, explorer.path().size() - 5);
    std::ofstream(stem + "-1.png") << "taken";
    EXPECT_EQ(explorer.takePictureRequest(), std::nullopt);
    press(ExplorerKey::kPicture);
    EXPECT_EQ(explorer.takePictureRequest(), stem + "-2.png");
    EXPECT_EQ(explorer.takePictureRequest(), std::nullopt);  // asked once
    explorer.pictureWritten(stem + "-2.png", true, "");
    EXPECT_EQ(explorer.overlay().status, "picture written to " + stem + "-2.png");
}

TEST(PictureNameTest, TheFirstNumberNotTakenBesideTheLayout) {
    const struct {
        const char* layout;
        std::vector<std::string> taken;
        const char* name;
    } cases[] = {
        {"walls.toml", {}, "walls-1.png"},
        {"walls.toml", {"walls-1.png", "walls-2.png"}, "walls-3.png"},
        {"walls.toml", {"walls-2.png"}, "walls-1.png"},
        {"/tmp/v1.2/walls", {}, "/tmp/v1.2/walls-1.png"},  // a folder's dot is no extension
        {"/tmp/a.b/c.d.toml", {}, "/tmp/a.b/c.d-1.png"},
    };
    for (const auto& c : cases) {
        const auto taken = [&](const std::string& name) {
            return std::find(c.taken.begin(), c.taken.end(), name) != c.taken.end();
        };
        EXPECT_EQ(nextPictureName(c.layout, taken), c.name) << c.layout;
    }
}

TEST(StatusLineTest, TheCellUnderThePointerWhatThePlanSaysOfItTheGridAndTheLayers) {
    // Two cells of 5 a side: the floor from -5 to 5, cell (i, j) at cells[i * 2 + j].
    std::vector<GridCell> cells(4);
    cells[0].distance = 27;
    cells[1].blocked = true;
    cells[2].blocked = cells[2].inClearance = true;
    const ConstGridView grid(cells.data(), GridGeometry{2, 5.0});
    FieldLayers layers;
    const std::string tail = " | 2 x 2 cells of 5 | shown: shading marks zones numbers";
    const struct {
        std::optional<FloorPoint> pointer;
        int32_t unit;
        std::string line;
    } cases[] = {
        {FloorPoint{-1.0, -4.0}, 1, "cell (0, 0) at (-2.5, -2.5): distance 27" + tail},
        {FloorPoint{-1.0, -4.0}, 10, "cell (0, 0) at (-2.5, -2.5): cost 3" + tail},
        {FloorPoint{-3.0, 2.0}, 1, "cell (0, 1) at (-2.5, 2.5): blocked" + tail},
        {FloorPoint{3.0, -2.0}, 1, "cell (1, 0) at (2.5, -2.5): clearance" + tail},
        {FloorPoint{4.9, 4.9}, 1, "cell (1, 1) at (2.5, 2.5): unreached" + tail},
        {FloorPoint{7.0, 0.0}, 1, tail.substr(3)},  // off the floor
        {std::nullopt, 1, tail.substr(3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statusLine(grid, c.pointer, c.unit, layers), c.line);
    }
    layers = FieldLayers{false, false, false, false, false, false};
    EXPECT_EQ(statusLine(grid, std::nullopt, 1, layers), "2 x 2 cells of 5 | shown: none");
}

// The pass names the cell under the pointer in its status line, and none with the pointer off
// the view.
// Without Shift a drag puts the wall's centre on the quarter cells; Shift held frees it.
TEST_F(LiveEditTest, ADragSnapsToAQuarterCellUnlessShiftIsHeld) {
    LivePass& explorer = open(example("demo.toml"));
    pointAt(5.0, -2.5, World::kWallHeight / 2);  // wall 0's top face, centred at z = -2.5
    display.pressLeft();
    explorer.pass();
    ASSERT_EQ(explorer.editor().selectedWall(), 0);
    const struct {
        double z;
        bool shift;
        double centre;
    } steps[] = {
        {-5.9, false, -6.25}, {-6.3, false, -6.25}, {-6.3, true, -6.3}, {-7.1, false, -7.5}};
    for (const auto& s : steps) {
        if (s.shift) {
            display.keys.pressKey(FK_SHIFT_L);
        } else {
            display.keys.releaseKey(FK_SHIFT_L);
        }
        pointAt(5.0, s.z, World::kWallHeight / 2);
        explorer.pass();
        // Within the half pixel the pointer was rounded to, when free.
        EXPECT_NEAR(explorer.editor().layout().walls[0].centre.z, s.centre, s.shift ? 0.06 : 0.0)
            << s.z;
    }
}

TEST_F(LiveEditTest, TheStatusLineFollowsThePointer) {
    LivePass& explorer = open(example("demo.toml"));
    const FloorPoint goal = explorer.stage().layout().goal;
    pointAt(goal.x, goal.z);
    explorer.pass();
    const CellIndex c = explorer.overlay().grid.geometry().cellAt({goal.x, 0.0, goal.z});
    const std::string& line = explorer.overlay().statusLine;
    EXPECT_EQ(line.rfind("cell (" + std::to_string(c.i) + ", " + std::to_string(c.j) + ") at (", 0),
              0u)
        << line;
    EXPECT_NE(line.find("): distance 0 | 8 x 8 cells of 5 | "), std::string::npos) << line;
    display.keys.moveTo(-5, 100);
    explorer.pass();
    EXPECT_EQ(explorer.overlay().statusLine.rfind("8 x 8 cells of 5 | ", 0), 0u)
        << explorer.overlay().statusLine;
}

TEST(PathAnswerFileTest, EachQuestionTakesTheFirstLineAndNoFileOrAnEmptyLineCancels) {
    ScratchFolder folder("path_answer_test");
    const std::string file = folder.file("answers");
    PathAnswerFile answers(file);
    EXPECT_EQ(answers.ask(PathPurpose::kOpen, "x.toml"), std::nullopt);
    std::ofstream(file) << "/a/b.toml\n\n/c.toml\n";
    EXPECT_EQ(answers.ask(PathPurpose::kOpen, "x.toml"), "/a/b.toml");
    EXPECT_EQ(answers.ask(PathPurpose::kSaveAs, "x.toml"), std::nullopt);
    EXPECT_EQ(answers.ask(PathPurpose::kNew, "x.toml"), "/c.toml");
    EXPECT_EQ(answers.ask(PathPurpose::kNew, "x.toml"), std::nullopt);
}

}  // namespace
