// The sector scan and wall drawing on fixture maps: frames saved as pictures and checked.
#include <gtest/gtest.h>

#include <cstdio>

#include "render/classic/camera.h"
#include "render/classic/order.h"
#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "render/classic/view.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/renderharness.h"
#include "world/records.h"

namespace {

// Draws small fixture maps through drawscene and saves each frame as a picture for a person to
// look at. A test loads a map, draws it from one camera position and prints where the picture
// went; the map must be loaded first, since the drawing reads the loaded records.
constexpr int WIDTH = 320, HEIGHT = 200;

struct SceneFixture : ::testing::Test {
    RenderHarness harness{WIDTH, HEIGHT, WIDTH + 4};
    MapStart start{};

    void SetUp() override {
        // The last argument sets the hue, so surfaces with different tiles can be told apart in
        // the pictures.
        harness.setbricktile(1, 64, 64, 2);
        harness.setbricktile(2, 64, 64, 10);
        harness.setbricktile(3, 64, 64, 16);
    }
    void load(const BuiltMap& map) { ASSERT_EQ(loadfixture(map, start), 0); }
    void draw(int32_t x, int32_t y, int32_t z, int16_t angle, int16_t sector) {
        // Filled before drawing, so pixels the scene leaves untouched keep the value 255.
        std::fill(harness.frame.begin(), harness.frame.end(), 255);
        drawscene(x, y, z, angle, 100, sector);
    }
};

TEST_F(SceneFixture, OneRoomFromItsCentre) {
    load(fixtureoneroom());
    draw(start.x, start.y, start.z, start.angle, start.sector);
    std::printf("saved %s\n", harness.save("oneroom", 3).c_str());
}

TEST_F(SceneFixture, TwoRoomsThroughThePortal) {
    load(fixturetworooms());
    // The camera is placed by hand instead of at the map's start, in sector 0 and facing along +x.
    draw(600, 1024, FIXTUREEYE, 0, 0);
    std::printf("saved %s\n", harness.save("tworooms", 3).c_str());
}

TEST_F(SceneFixture, DoorClosed) {
    load(fixturedoor());
    draw(1000, 1024, FIXTUREEYE, 0, 0);
    std::printf("saved %s\n", harness.save("door", 3).c_str());
}

}  // namespace
