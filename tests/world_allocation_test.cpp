// The demo's world takes no heap memory: its layout, walls, shapes and colliders all fit the
// storage fixed at build time. A layout of more walls than the demo's takes what it needs and
// gives it back. This program replaces the global operator new to count the allocations.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "planning/Layout.h"
#include "world/DemoScene.h"
#include "world/World.h"

namespace {

int allocations = 0;
int releases = 0;

void* allocate(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void release(void* p) {
    if (p == nullptr) return;
    ++releases;
    std::free(p);
}

}  // namespace

// The world's types need no more than the default alignment, so the aligned forms stay the
// library's own.
void* operator new(std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}

namespace {

// The allocations and releases made while `run` builds and destroys something.
struct HeapUse {
    int allocated = 0;
    int released = 0;
};
template <class Run>
HeapUse heapUseOf(Run run) {
    const int a = allocations, r = releases;
    run();
    return {allocations - a, releases - r};
}

Layout demoWithThirdWall() {
    Layout layout = demoLayout();
    layout.walls.push_back({{-10, 10}, 3, 3, 0});  // a size of its own: a second shape too
    return layout;
}

TEST(WorldAllocationTest, TheDemosWorldAndSceneTakeNoHeapMemory) {
    const Layout& demo = demoLayout();  // a constant of the program, made before the count
    EXPECT_EQ(heapUseOf([&demo] { World world(demo); }).allocated, 0);
    EXPECT_EQ(heapUseOf([] { DemoScene<NoViewer> scene; }).allocated, 0);
}

TEST(WorldAllocationTest, MoreWallsThanTheDemosTakeHeapMemoryAndGiveItBack) {
    const Layout layout = demoWithThirdWall();
    const HeapUse use = heapUseOf([&layout] { World world(layout); });
    EXPECT_GT(use.allocated, 0);
    EXPECT_EQ(use.released, use.allocated);
}

}  // namespace
