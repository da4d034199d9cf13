// The sector scan and wall drawing on fixture maps; the frames are saved as pictures (copies
// of the checked ones are kept in tests/render/frames) and their checksums pinned.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/classic/camera.h"
#include "render/classic/order.h"
#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "render/classic/tiletarget.h"
#include "render/classic/view.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/renderharness.h"
#include "world/records.h"
#include "world/tiles.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 200;
constexpr uint8_t UNDRAWN = 255;

struct SceneFixture : ::testing::Test {
    RenderHarness harness{WIDTH, HEIGHT, WIDTH + 4};
    MapStart start{};

    // Only the fixtures' wall tile has pixels, so the frames show the walls alone.
    void SetUp() override { harness.setbricktile(1, 64, 64, 2); }
    void load(const BuiltMap& map) { ASSERT_EQ(loadfixture(map, start), 0); }
    void draw(int32_t x, int32_t y, int16_t angle, int16_t sector) {
        std::fill(harness.frame.begin(), harness.frame.end(), UNDRAWN);
        drawscene(x, y, FIXTUREEYE, angle, 100, sector);
    }
    int32_t scanof(int32_t wall) const {
        for (int32_t s = 0; s < scancount; s++) {
            if (scanwall[s] == wall) return s;
        }
        return -1;
    }
    int32_t wallat(int16_t sector, int32_t x, int32_t y) const {
        for (int32_t w = sectors[sector].firstwall; w < sectors[sector].firstwall + sectors[sector].wallcount; w++) {
            if (walls[w].x == x && walls[w].y == y) return w;
        }
        return -1;
    }
};

// Frames looked at and found right; a change of the pixels written changes the checksum.
struct GoldenCase {
    const char* name;
    BuiltMap (*map)();
    int32_t x, y;
    int16_t angle;
    uint32_t checksum;
};

TEST_F(SceneFixture, GoldenFrames) {
    const GoldenCase cases[] = {
        {"oneroom", fixtureoneroom, 1024, 1024, 0, 0xe9e1e7ad},
        {"oneroom-corner", fixtureoneroom, 300, 300, 200, 0x65ae0eec},
        {"tworooms", fixturetworooms, 600, 1024, 0, 0x1d931db7},
        {"tworooms-angled", fixturetworooms, 1500, 300, 180, 0xfce7a8be},
        {"door", fixturedoor, 1000, 1024, 0, 0xbf2787bc},
        {"slope", fixtureslope, 1000, 1024, 0, 0x1bd16d21},
    };
    for (const GoldenCase& c : cases) {
        load(c.map());
        draw(c.x, c.y, c.angle, 0);
        harness.save(c.name, 3);
        EXPECT_EQ(harness.checksum(), c.checksum) << c.name << " " << std::hex << harness.checksum();
    }
}

TEST(SceneIntoTile, TheTileHoldsTheScreenTransposed) {
    // A 64 x 40 screen and a tile 40 wide and 64 tall see the same picture, the tile column
    // by column where the screen goes row by row.
    RenderHarness screen(64, 40, 64);
    screen.setbricktile(1, 64, 64, 2);
    screen.settile(100, 40, 64, [](int, int) -> uint8_t { return UNDRAWN; });
    MapStart start{};
    ASSERT_EQ(loadfixture(fixturetworooms(), start), 0);
    std::fill(screen.frame.begin(), screen.frame.end(), UNDRAWN);
    drawscene(600, 1024, FIXTUREEYE, 100, 100, 0);
    beginrendertotile(100, 40, 64);
    ASSERT_EQ(tiletargetdepth, 1);
    drawscene(600, 1024, FIXTUREEYE, 100, 100, 0);
    endrendertotile();
    int differing = 0, drawn = 0;
    for (int y = 0; y < 40; y++) {
        for (int x = 0; x < 64; x++) {
            differing += tilepixels[100][y * 64 + x] != screen.pixel(x, y);
            drawn += screen.pixel(x, y) != UNDRAWN;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 64 * 40 / 4);
}

TEST_F(SceneFixture, ACameraOnThePortalLineSeesThroughIt) {
    load(fixturetworooms());
    // On the line x = 2048, given room 0 directly: every wall of room 0 ahead lies on the
    // camera's own line, so only the near-portal rule brings room 1 in.
    draw(2048, 1024, 0, SECTORLIMIT + 0);
    EXPECT_TRUE(sectorvisited(1));
    EXPECT_NE(harness.pixel(WIDTH / 2, HEIGHT / 2), UNDRAWN);
    // And back the other way from room 1.
    draw(2048, 1024, 1024, SECTORLIMIT + 1);
    EXPECT_TRUE(sectorvisited(0));
    EXPECT_NE(harness.pixel(WIDTH / 2, HEIGHT / 2), UNDRAWN);
}

TEST_F(SceneFixture, ASectorNumberAboveTheLimitIsUsedWithoutLocating) {
    load(fixturetworooms());
    draw(1024, 1024, 0, SECTORLIMIT + 1);  // the camera stands in room 0
    EXPECT_EQ(camsector, 1);
    EXPECT_TRUE(sectorvisited(1));
    EXPECT_FALSE(sectorvisited(0));
    EXPECT_NE(harness.pixel(WIDTH / 2, HEIGHT / 2), UNDRAWN);  // room 1's far wall
    draw(1024, 1024, 0, 1);  // located: the scene starts in room 0
    EXPECT_EQ(camsector, 0);
    EXPECT_TRUE(sectorvisited(0));
}

TEST_F(SceneFixture, AClosedPortalClosesItsColumnsAndHidesWhatIsBehind) {
    load(fixturedoor());
    draw(1000, 1024, 0, 0);
    EXPECT_FALSE(sectorvisited(1));
    EXPECT_FALSE(sectorvisited(2));
    const int32_t doorwall = wallat(0, FIXTUREROOM, 768) >= 0 ? wallat(0, FIXTUREROOM, 768)
                                                               : wallat(0, FIXTUREROOM, 1280);
    ASSERT_GE(doorwall, 0);
    ASSERT_GE(walls[doorwall].othersector, 0);
    const int32_t scan = scanof(doorwall);
    ASSERT_GE(scan, 0);
    bool closed = false;
    for (int32_t r = 0; r < clipcount; r++) closed |= clipscan[r] == scan && clipkind[r] == 0;
    EXPECT_TRUE(closed);
    for (int32_t x = leftcol[scan]; x <= rightcol[scan]; x++) EXPECT_FALSE(opentop[x] < openbottom[x]) << x;
}

TEST_F(SceneFixture, WallsOnOneLineLeaveTheOrderToOthers) {
    load(fixturetworooms());
    draw(600, 1024, 0, 0);
    // Room 0's east side is split at the portal into collinear pieces.
    const int32_t north = scanof(wallat(0, FIXTUREROOM, 0) >= 0 ? wallat(0, FIXTUREROOM, 0)
                                                                : wallat(0, FIXTUREROOM, 512));
    const int32_t south = scanof(wallat(0, FIXTUREROOM, 1536) >= 0 ? wallat(0, FIXTUREROOM, 1536)
                                                                   : wallat(0, FIXTUREROOM, 2048));
    ASSERT_GE(north, 0);
    ASSERT_GE(south, 0);
    EXPECT_EQ(comparewalls(north, south), -1);
    EXPECT_EQ(comparewalls(south, north), -1);
    // Room 1's far wall lies behind them.
    const int32_t far = scanof(wallat(1, 2 * FIXTUREROOM, 512) >= 0 ? wallat(1, 2 * FIXTUREROOM, 512)
                                                                    : wallat(1, 2 * FIXTUREROOM, 1536));
    ASSERT_GE(far, 0);
    EXPECT_EQ(comparewalls(north, far), 0);
    EXPECT_EQ(comparewalls(far, north), 1);
}

}  // namespace
