// The demo's layout, a constant of the program, and examples/demo.toml, which the tools and
// users read, describe the same world.

#include <gtest/gtest.h>

#include "planning/Layout.h"
#include "explorer/layout_document/LayoutReader.h"

namespace {

TEST(DemoLayoutTest, TheExampleFileReadsAsTheDemosOwnLayout) {
    Layout read;
    LayoutError error;
    ASSERT_TRUE(readLayout(LAYOUT_EXAMPLES_DIR "/demo.toml", read, error)) << error.text();
    EXPECT_TRUE(read == demoLayout());

    // The comparison sees every field: a layout that differs in one does not pass.
    Layout moved = demoLayout();
    moved.walls[1].turnDegrees = 0.0;
    EXPECT_FALSE(read == moved);
}

}  // namespace
