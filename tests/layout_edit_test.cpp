// What an editing session relies on: a layout written as TOML reads back as the same layout,
// undo and redo walk its steps, and a save never loses or half-writes a file.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "explorer/layout_document/EditHistory.h"
#include "explorer/layout_document/EditSnap.h"
#include "explorer/layout_document/LayoutEditor.h"
#include "explorer/layout_document/LayoutFile.h"
#include "explorer/layout_document/LayoutReader.h"
#include "explorer/layout_document/LayoutWriter.h"
#include "explorer/layout_document/WrittenNumber.h"
#include "tests/ScratchFolder.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

Layout readBack(const std::string& text) {
    Layout layout;
    LayoutError error;
    EXPECT_TRUE(parseLayout(text, "saved.toml", layout, error)) << error.text() << "\n" << text;
    return layout;
}

std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LayoutWriterTest, EveryExampleAndRandomLayoutsReadBackTheSame) {
    for (const fs::directory_entry& e : fs::directory_iterator(LAYOUT_EXAMPLES_DIR)) {
        Layout layout;
        LayoutError error;
        ASSERT_TRUE(readLayout(e.path().string(), layout, error)) << error.text();
        const std::string text = layoutToml(layout, fileBytes(e.path()));
        EXPECT_TRUE(readBack(text) == layout) << e.path() << "\n" << text;
        // The file's description at its top survives.
        EXPECT_EQ(text.substr(0, 2), "# ") << e.path();
    }

    std::mt19937 random(17);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    for (int n = 0; n < 300; ++n) {
        Layout layout;
        layout.cells = int32_t(random() % Layout::kMaxCells) + 1;
        layout.cellSize = n % 3 == 0 ? 5.0 : uniform(0.01, 100.0);
        const double half = layout.halfFloor() * 0.999;
        layout.start = {uniform(-half, half), uniform(-half, half)};
        layout.goal = {n % 7 == 0 ? -0.0 : uniform(-half, half), uniform(-half, half)};
        layout.planning.neighbours = n % 2 ? 8 : 4;
        if (n % 5 == 1) layout.planning = {2.0, true, layout.planning.neighbours};
        if (n % 5 == 2) layout.planning.clearance = uniform(0.0, 10.0);
        for (int k = int(random() % 5); k > 0; --k) {
            layout.walls.push_back({{uniform(-60, 60), uniform(-60, 60)},
                                    uniform(1e-6, 50),
                                    uniform(0.1, 50),
                                    k % 2 ? 0.0 : uniform(-720, 720)});
        }
        for (int k = int(random() % 4); k > 0; --k) {
            layout.zones.push_back({{uniform(-60, 60), uniform(-60, 60)},
                                    uniform(1e-6, 50),
                                    uniform(0.1, 50),
                                    k % 2 ? 0.0 : uniform(-720, 720),
                                    int32_t(random() % 255) + 1});
        }
        if (n % 4 == 3) layout.planning.inflation = uniform(0.0, 100.0);
        if (n % 3 == 1) layout.planning.inflationCost = int32_t(random() % 254) + 1;
        layout.planning.costField = n % 6 == 5;
        layout.planning.heuristic = SearchHeuristic(n % 5);
        EXPECT_TRUE(readBack(layoutToml(layout)) == layout) << layoutToml(layout);
    }
}

// A file's [planning] options survive a save: read, written and read again, every option is as
// the file had it, field by field, so that a writer that drops them cannot hide behind the
// layouts' comparison.
TEST(LayoutWriterTest, ThePlanningOptionsOfAFileReadBackAsItHadThem) {
    const struct {
        const char* planning;
        double clearance;
        bool ballRadius;
        int32_t neighbours;
    } cases[] = {
        {"clearance = true\n", World::kBallRadius, true, 4},
        {"clearance = 2\n", 2.0, false, 4},  // the ball's radius, but given as a number
        {"clearance = 0.25\n", 0.25, false, 4},
        {"neighbours = 8\n", 0.0, false, 8},
        {"clearance = true\nneighbours = 8\n", World::kBallRadius, true, 8},
        {"clearance = 1.5\nneighbours = 8\n", 1.5, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planning);
        const std::string file =
            "# mine\nstart = [1, 1]\ngoal = [5, 5]\n\n[planning]\n" + std::string(c.planning);
        const Layout read = readBack(file);
        const std::string written = layoutToml(read, file);
        const Layout again = readBack(written);
        for (const Layout* l : {&read, &again}) {
            EXPECT_EQ(l->planning.clearance, c.clearance) << written;
            EXPECT_EQ(l->planning.clearanceIsBallRadius, c.ballRadius) << written;
            EXPECT_EQ(l->planning.neighbours, c.neighbours) << written;
        }
        EXPECT_TRUE(again == read) << written;
    }
}

// The cost keys and the zones survive a save too, each as the file had it; a layout that has
// none of them is written as before they existed, byte for byte.
TEST(LayoutWriterTest, ZonesAndTheCostKeysReadBackAsTheFileHadThem) {
    const struct {
        const char* tail;
        double inflation;
        int32_t inflationCost;
        bool costField;
        std::vector<LayoutZone> zones;
        SearchHeuristic heuristic = SearchHeuristic::automatic;
    } cases[] = {
        {"[planning]\ninflation = 6\ninflation_cost = 35\n", 6.0, 35, false, {}},
        {"[planning]\ninflation = 0.5\n", 0.5, PlanningOptions::kDefaultInflationCost, false, {}},
        {"[planning]\nfield = \"cost\"\n", 0.0, PlanningOptions::kDefaultInflationCost, true, {}},
        {"[planning]\nfield = \"steps\"\n", 0.0, PlanningOptions::kDefaultInflationCost, false, {}},
        {"[[zone]]\ncentre = [5, -5]\nsize = [10, 6]\nturn = 30\ncost = 5\n"
         "[[zone]]\ncentre = [-1.5, 2]\nsize = [3, 4]\ncost = 255\n",
         0.0,
         PlanningOptions::kDefaultInflationCost,
         false,
         {{{5.0, -5.0}, 10.0, 6.0, 30.0, 5}, {{-1.5, 2.0}, 3.0, 4.0, 0.0, 255}}},
        {"[planning]\nheuristic = \"manhattan\"\n",
         0.0,
         PlanningOptions::kDefaultInflationCost,
         false,
         {},
         SearchHeuristic::manhattan},
        {"[planning]\nheuristic = \"octile\"\n",
         0.0,
         PlanningOptions::kDefaultInflationCost,
         false,
         {},
         SearchHeuristic::octile},
        {"[planning]\nheuristic = \"euclidean\"\n",
         0.0,
         PlanningOptions::kDefaultInflationCost,
         false,
         {},
         SearchHeuristic::euclidean},
        {"[planning]\nheuristic = \"zero\"\n",
         0.0,
         PlanningOptions::kDefaultInflationCost,
         false,
         {},
         SearchHeuristic::zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        const std::string file = "# mine\nstart = [1, 1]\ngoal = [5, 5]\n\n" + std::string(c.tail);
        const Layout read = readBack(file);
        const std::string written = layoutToml(read, file);
        const Layout again = readBack(written);
        for (const Layout* l : {&read, &again}) {
            EXPECT_EQ(l->planning.inflation, c.inflation) << written;
            EXPECT_EQ(l->planning.inflationCost, c.inflationCost) << written;
            EXPECT_EQ(l->planning.costField, c.costField) << written;
            EXPECT_EQ(l->planning.heuristic, c.heuristic) << written;
            ASSERT_EQ(l->zones.size(), c.zones.size()) << written;
            for (size_t k = 0; k < c.zones.size(); ++k) {
                EXPECT_TRUE(l->zones[k] == c.zones[k]) << "zone " << k << "\n" << written;
            }
        }
        EXPECT_TRUE(again == read) << written;
    }

    Layout plain = demoLayout();
    plain.planning.clearByBallRadius();
    plain.planning.neighbours = 8;
    EXPECT_EQ(layoutToml(plain, "# the demo\n"),
              "# the demo\n\nstart = [-12.5, -12.5]\ngoal = [7.5, 7.5]\n\n[planning]\n"
              "clearance = true\nneighbours = 8\n\n[[wall]]\ncentre = [-2.5, -2.5]\n"
              "size = [25, 5]\n\n[[wall]]\ncentre = [12.5, 2.5]\nsize = [25, 5]\nturn = 90\n");
}

TEST(EditHistoryTest, ADragIsOneStepAndUndoingEverythingGivesTheStartBack) {
    Layout start = demoLayout();
    EditHistory history(start);
    Layout l = start;

    history.beginDrag();  // a wall dragged over many passes
    for (int pass = 1; pass <= 30; ++pass) {
        l.walls[0].centre.x = -2.5 + 0.1 * pass;
        history.dragTo(l);
    }
    history.endDrag();
    history.beginDrag();  // a click that moves nothing is no step
    history.endDrag();
    l.walls.pop_back();
    history.change(l);  // a deleted wall
    history.change(l);  // the same layout again: no step

    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.current().walls.size(), 2u);
    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(history.current() == start);
    EXPECT_FALSE(history.undo());

    ASSERT_TRUE(history.redo());
    EXPECT_DOUBLE_EQ(history.current().walls[0].centre.x, -2.5 + 3.0);
    // A new change after an undo drops what could have been redone.
    Layout other = history.current();
    other.goal = {0, 0};
    history.change(other);
    EXPECT_FALSE(history.redo());
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(history.current() == start);
}

class LayoutFileTest : public testing::Test {
  protected:
    void SetUp() override {
        path = (folder / "mine.toml").string();
        std::ofstream(path, std::ios::binary) << kUsersBytes;
    }

    // What is in the folder besides the file and its backup: no temporary file may stay.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name != "mine.toml" && name != "mine.toml.bak") stray.push_back(name);
        }
        return stray;
    }

    static constexpr const char* kUsersBytes =
        "# my own layout\nstart = [1, 1] # here\ngoal = [5, 5]\n";
    const ScratchFolder scratch{"layout_file_test"};
    const fs::path& folder = scratch.path();
    std::string path;
};

TEST_F(LayoutFileTest, TheUsersBytesAreKeptOnceAndAChangeOnDiskIsNotOverwritten) {
    LayoutFile file(path);
    file.readAs(std::string(kUsersBytes));
    std::string message;

    ASSERT_EQ(file.save("start = [2, 2]\ngoal = [5, 5]\n", false, message),
              LayoutFile::Saved::kSaved);
    EXPECT_EQ(fileBytes(path), "start = [2, 2]\ngoal = [5, 5]\n");
    EXPECT_EQ(fileBytes(file.backupPath()), kUsersBytes);
    EXPECT_NE(message.find(file.backupPath()), std::string::npos) << message;

    // A second save replaces only this window's own bytes: the backup keeps the user's.
    ASSERT_EQ(file.save("start = [3, 3]\ngoal = [5, 5]\n", false, message),
              LayoutFile::Saved::kSaved);
    EXPECT_EQ(fileBytes(file.backupPath()), kUsersBytes);

    // Someone else writes the file: the next save is refused and changes nothing...
    std::ofstream(path, std::ios::binary) << "# theirs\nstart = [4, 4]\ngoal = [5, 5]\n";
    EXPECT_EQ(file.save("start = [9, 9]\ngoal = [5, 5]\n", false, message),
              LayoutFile::Saved::kChangedOnDisk);
    EXPECT_EQ(fileBytes(path), "# theirs\nstart = [4, 4]\ngoal = [5, 5]\n");
    // ...until the caller says to overwrite: then their bytes go to the backup.
    ASSERT_EQ(file.save("start = [9, 9]\ngoal = [5, 5]\n", true, message),
              LayoutFile::Saved::kSaved);
    EXPECT_EQ(fileBytes(file.backupPath()), "# theirs\nstart = [4, 4]\ngoal = [5, 5]\n");
    EXPECT_TRUE(strayFiles().empty());
}

// File operations that fail at one chosen step with a chosen error.
struct FailingOperations : LayoutFile::Operations {
    std::string failAt;
    int error = 0;
    bool read(const std::string& p, std::optional<std::string>& bytes) override {
        if (failAt == "read") return errno = error, false;
        return LayoutFile::Operations::read(p, bytes);
    }
    bool writeNew(const std::string& p, const std::string& bytes) override {
        const bool backup = p.find(".bak") != std::string::npos;
        if (failAt == (backup ? "write backup" : "write")) return errno = error, false;
        return LayoutFile::Operations::writeNew(p, bytes);
    }
    bool replace(const std::string& from, const std::string& to) override {
        if (failAt == "rename") return errno = error, false;
        return LayoutFile::Operations::replace(from, to);
    }
};

TEST_F(LayoutFileTest, AFailedSaveLeavesTheFileWholeAndSaysWhy) {
    const struct {
        const char* step;
        int error;
        const char* reason;
    } faults[] = {
        {"read", EACCES, "Permission denied"},
        {"write", ENOSPC, "No space left on device"},
        {"write", EROFS, "Read-only file system"},
        {"write backup", ENOSPC, "No space left on device"},
        {"rename", EIO, "Input/output error"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(std::string(fault.step) + ": " + fault.reason);
        fs::remove(path + ".bak");
        FailingOperations ops;
        ops.failAt = fault.step;
        ops.error = fault.error;
        LayoutFile file(path, &ops);
        file.readAs(std::string(kUsersBytes));
        std::string message;
        EXPECT_EQ(file.save("start = [2, 2]\ngoal = [5, 5]\n", false, message),
                  LayoutFile::Saved::kFailed);
        EXPECT_EQ(fileBytes(path), kUsersBytes);
        EXPECT_NE(message.find(fault.reason), std::string::npos) << message;
        EXPECT_NE(message.find("the edits stay in the window"), std::string::npos) << message;
        EXPECT_TRUE(strayFiles().empty());
    }
}

}  // namespace

namespace {

TEST(LayoutEditorTest, GrabsBallsOverWallsAndMovesThePointUnderThePointer) {
    LayoutEditor editor(demoLayout());
    // Grabbed off-centre, the start ball keeps its offset from the pointer.
    editor.press({-12.0, -12.5});
    EXPECT_EQ(editor.grabbed(), LayoutEditor::Grabbed::kStart);
    editor.dragTo({-2.0, -14.5});
    editor.release();
    EXPECT_TRUE(editor.layout().start == (FloorPoint{-2.5, -14.5}));
    // A ball dragged off the floor stops just inside its edge.
    editor.press({-2.5, -14.5});
    editor.dragTo({-40.0, -14.5});
    editor.release();
    EXPECT_GT(editor.layout().start.x, -20.0);
    EXPECT_LT(editor.layout().start.x, -19.99);

    // Wall 1 turned a quarter runs along z: a point at its far end along z is on it.
    editor.press({12.5, 14.0});
    EXPECT_EQ(editor.grabbed(), LayoutEditor::Grabbed::kWall);
    EXPECT_EQ(editor.selectedWall(), 1);
    editor.dragTo({13.5, 14.0});
    editor.release();
    EXPECT_TRUE(editor.layout().walls[1].centre == (FloorPoint{13.5, 2.5}));

    // A press on the bare floor selects nothing, so nothing turns.
    editor.press({0.0, 15.0});
    EXPECT_EQ(editor.selectedWall(), -1);
    const uint64_t before = editor.revision();
    editor.turnSelected(15);
    EXPECT_EQ(editor.revision(), before);
    // Three drags, three steps.
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(editor.layout() == demoLayout());
}

// The snap's step for a cell size: a quarter cell while that is fine and short, else 0.1; and
// snapped numbers that are the short decimals themselves, so that a save writes them short.
TEST(EditSnapTest, StepsAreAQuarterCellOrATenthAndSnappedNumbersWriteShort) {
    const struct {
        double cellSize;
        double step;
        double v;
        double snapped;
        const char* written;
    } cases[] = {
        {5.0, 1.25, 3.7, 3.75, "3.75"},
        {5.0, 1.25, -0.6, 0.0, "0"},  // no "-0" in a file
        {0.3, 0.075, 0.5, 0.525, "0.525"},
        {0.3, 0.075, 7.0, 6.975, "6.975"},    // 93 steps: 93 × 0.075 is 6.9750000000000005
        {10.0, 0.1, 0.7000001, 0.7, "0.7"},   // a quarter of 10 is too coarse
        {1.0 / 3.0, 0.1, 2.345, 2.3, "2.3"},  // a third's quarter is no short decimal
        {0.004, 0.001, 0.0123, 0.012, "0.012"},
    };
    for (const auto& c : cases) {
        const EditSnap snap(c.cellSize);
        EXPECT_DOUBLE_EQ(snap.step(), c.step) << c.cellSize;
        EXPECT_EQ(writtenNumber(snap.position(c.v)), c.written) << c.cellSize << " " << c.v;
        EXPECT_EQ(snap.position(c.v), c.snapped) << c.cellSize << " " << c.v;
    }
    EXPECT_EQ(EditSnap(5.0).degrees(37.0), 30.0);
    EXPECT_EQ(EditSnap(5.0).degrees(-8.0), -15.0);
}

// With snapping on, a drag, an add, a resize and a turn land on the snap's steps; with it off
// they go where they were asked to, and a saved file then holds the long numbers.
TEST(LayoutEditorTest, SnappingPlacesDragsAddsResizesAndTurnsOnSteps) {
    for (const bool snapping : {true, false}) {
        LayoutEditor editor(demoLayout());
        editor.setSnapping(snapping);
        editor.press({12.5, 14.0});  // wall 1, centred at (12.5, 2.5)
        editor.dragTo({13.9, 14.3});
        editor.release();
        const LayoutWall moved = editor.layout().walls[1];
        editor.addWallAt({-3.3, 6.1});
        editor.resizeSelected(0.3, 0.0);
        editor.turnSelected(7.0);
        const LayoutWall added = editor.layout().walls.back();
        if (snapping) {
            EXPECT_TRUE(moved.centre == (FloorPoint{13.75, 2.5}));
            EXPECT_TRUE(added.centre == (FloorPoint{-3.75, 6.25}));
            EXPECT_EQ(added.lengthX, 15.0);  // 15.3 to the nearest 1.25
            EXPECT_EQ(added.turnDegrees, 0.0);
            const std::string text = layoutToml(editor.layout(), "");
            EXPECT_NE(text.find("centre = [13.75, 2.5]"), std::string::npos) << text;
            EXPECT_NE(text.find("centre = [-3.75, 6.25]"), std::string::npos) << text;
        } else {
            EXPECT_NEAR(moved.centre.x, 13.9, 1e-9);
            EXPECT_TRUE(added.centre == (FloorPoint{-3.3, 6.1}));
            EXPECT_EQ(added.lengthX, 15.3);
            EXPECT_EQ(added.turnDegrees, 7.0);
        }
    }
}

// A zone lies under the walls: a press where both are grabs the wall. The zone is then
// dragged, turned, resized, stepped in cost and deleted as a wall is, each an undo step.
TEST(LayoutEditorTest, ZonesAreGrabbedUnderWallsAndEditedAsWallsAre) {
    Layout start = demoLayout();
    start.zones = {{{-2.5, -2.5}, 10.0, 10.0, 0.0, 5}};  // wall 0 covers its middle band
    LayoutEditor editor(start);
    editor.press({-2.5, -2.5});
    EXPECT_EQ(editor.grabbed(), LayoutEditor::Grabbed::kWall);
    editor.release();
    editor.press({-2.5, -6.5});  // the zone alone
    EXPECT_EQ(editor.grabbed(), LayoutEditor::Grabbed::kZone);
    EXPECT_EQ(editor.selectedZone(), 0);
    EXPECT_EQ(editor.selectedWall(), -1);
    editor.dragTo({-1.5, -6.5});
    editor.release();
    editor.turnSelected(15.0);
    editor.resizeSelected(5.0, -20.0);
    editor.stepSelectedCost(1);
    const LayoutZone& zone = editor.layout().zones[0];
    EXPECT_TRUE(zone.centre == (FloorPoint{-1.5, -2.5}));
    EXPECT_EQ(zone.turnDegrees, 15.0);
    EXPECT_EQ(zone.lengthX, 15.0);
    EXPECT_EQ(zone.lengthZ, start.cellSize);  // shortened to one cell and no further
    EXPECT_EQ(zone.cost, 10);
    EXPECT_TRUE(editor.layout().walls == start.walls);
    editor.deleteSelected();
    EXPECT_TRUE(editor.layout().zones.empty());
    EXPECT_EQ(editor.selectedZone(), -1);
    for (int step = 0; step < 5; ++step) ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(editor.layout() == start);

    editor.addZoneAt({10.0, -15.0});
    EXPECT_EQ(editor.selectedZone(), 1);
    EXPECT_EQ(editor.layout().zones[1].cost, LayoutEditor::kNewZoneCost);
    EXPECT_EQ(editor.layout().zones[1].lengthX, 4.0 * start.cellSize);
}

// Whether a cell's centre lies on the wall: the planning blocks such cells and no others.
bool coversACellCentre(const Layout& layout, const LayoutWall& wall) {
    const GridGeometry grid{layout.cells, layout.cellSize};
    for (int32_t j = 0; j < layout.cells; ++j) {
        for (int32_t i = 0; i < layout.cells; ++i) {
            const fk_Vector c = grid.cellCenter(i, j);
            if (onWall(wall, {c.x, c.z})) return true;
        }
    }
    return false;
}

TEST(LayoutEditorTest, ShorteningStopsAtOneCellWhichStillCoversACellCentre) {
    // The arrow keys shorten by a cell at a time, pressed well past the end; the walls stand
    // off the cells' centres, so that a sliver thinner than a cell would cover none.
    struct Case {
        int32_t cells;
        double cellSize;
        LayoutWall wall;
        double lengthX, lengthZ;  // after the presses
    };
    const Case cases[] = {
        {8, 5.0, {{-8.7, 11.2}, 15.0, 5.0, 0.0}, 5.0, 5.0},   // the demo's grid, one cell wide
        {16, 2.5, {{1.2, -3.7}, 10.0, 7.5, 0.0}, 2.5, 2.5},   // smaller cells
        {8, 5.0, {{-8.7, 11.2}, 15.0, 0.5, 30.0}, 5.0, 0.5},  // the file's sliver, kept
        {4, 10.0, {{3.3, 6.1}, 5.0, 20.0, 0.0}, 5.0, 10.0},   // shorter than a cell: kept
    };
    for (const Case& c : cases) {
        Layout start = demoLayout();
        start.cells = c.cells;
        start.cellSize = c.cellSize;
        start.walls = {c.wall};
        LayoutEditor editor(start);
        editor.press(c.wall.centre);
        ASSERT_EQ(editor.selectedWall(), 0);
        editor.release();
        for (int k = 0; k < 10; ++k) editor.resizeSelected(-c.cellSize, -c.cellSize);
        const LayoutWall& wall = editor.layout().walls[0];
        EXPECT_EQ(wall.lengthX, c.lengthX) << c.cellSize;
        EXPECT_EQ(wall.lengthZ, c.lengthZ) << c.cellSize;
        if (wall.lengthX >= c.cellSize && wall.lengthZ >= c.cellSize && wall.turnDegrees == 0.0) {
            EXPECT_TRUE(coversACellCentre(editor.layout(), wall)) << c.cellSize;
        }
        editor.resizeSelected(c.cellSize, c.cellSize);  // and it grows again from there
        EXPECT_EQ(editor.layout().walls[0].lengthX, c.lengthX + c.cellSize);
    }
}

TEST(LayoutEditorTest, ACostStepGoesToTheNextStepAboveOrBelowAndStopsAtTheEnds) {
    const struct {
        int32_t cost;
        int up;
        int32_t after;
    } cases[] = {{5, 1, 10}, {7, 1, 10},    {7, -1, 5},    {1, -1, 1},
                 {2, -1, 1}, {200, 1, 255}, {255, 1, 255}, {255, -1, 200}};
    for (const auto& c : cases) {
        Layout layout = demoLayout();
        layout.zones = {{{0.0, 15.0}, 5.0, 5.0, 0.0, c.cost}};
        LayoutEditor editor(layout);
        editor.press({0.0, 15.0});
        editor.release();
        const uint64_t before = editor.revision();
        editor.stepSelectedCost(c.up);
        EXPECT_EQ(editor.layout().zones[0].cost, c.after) << c.cost << " " << c.up;
        // No change, no undo step.
        EXPECT_EQ(editor.revision() != before, c.after != c.cost) << c.cost << " " << c.up;
    }
    // Only a zone has a cost: with a wall selected nothing changes.
    LayoutEditor editor(demoLayout());
    editor.press({12.5, 14.0});
    const uint64_t before = editor.revision();
    editor.stepSelectedCost(1);
    EXPECT_EQ(editor.revision(), before);
}

// Thousands of random edits, undos, redos and saves: every save reads back as the layout in
// the window, and undoing everything gives the layout the session began with.
TEST(LayoutEditorTest, AnEditStormKeepsEverySaveAndUndoesToTheStart) {
    const ScratchFolder scratch("layout_edit_storm");
    const fs::path& folder = scratch.path();
    const std::string path = (folder / "storm.toml").string();
    const std::string original = layoutToml(demoLayout(), "# the demo\n");
    std::ofstream(path, std::ios::binary) << original;

    LayoutFile file(path);
    file.readAs(original);
    LayoutEditor editor(demoLayout());
    std::mt19937 random(2026);
    auto point = [&] {
        std::uniform_real_distribution<double> u(-25.0, 25.0);
        return FloorPoint{u(random), u(random)};
    };
    int saves = 0;
    for (int n = 0; n < 5000; ++n) {
        switch (random() % 11) {
            case 0:
            case 1: {
                editor.press(point());
                for (int k = int(random() % 6); k > 0; --k) editor.dragTo(point());
                editor.release();
                break;
            }
            case 2:
                editor.turnSelected(double(int(random() % 91) - 45));
                break;
            case 3:
                editor.resizeSelected(double(int(random() % 11) - 5),
                                      double(int(random() % 5) - 2));
                break;
            case 4:
                if (random() % 2 == 0) {
                    if (editor.layout().walls.size() < 40) editor.addWallAt(point());
                } else if (editor.layout().zones.size() < 20) {
                    editor.addZoneAt(point());
                }
                break;
            case 5:
                editor.press(point());
                editor.release();
                editor.deleteSelected();
                break;
            case 6:
                editor.undo();
                break;
            case 7:
                editor.redo();
                break;
            case 8:
                editor.stepSelectedCost(random() % 2 == 0 ? 1 : -1);
                break;
            default:
                if (random() % 8 == 0) {
                    std::string message;
                    ASSERT_EQ(
                        file.save(layoutToml(editor.layout(), fileBytes(path)), false, message),
                        LayoutFile::Saved::kSaved)
                        << message;
                    Layout read;
                    LayoutError error;
                    ASSERT_TRUE(readLayout(path, read, error)) << error.text();
                    ASSERT_TRUE(read == editor.layout()) << fileBytes(path);
                    ++saves;
                }
        }
    }
    EXPECT_GT(saves, 10);
    while (editor.undo()) {
    }
    EXPECT_TRUE(editor.layout() == demoLayout());
    EXPECT_EQ(fileBytes(folder / "storm.toml.bak"), original);  // the first bytes, kept
}

}  // namespace
