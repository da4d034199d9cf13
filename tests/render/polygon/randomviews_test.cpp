// Many random cameras over the demo level, in the flat and the textured polygonal modes, with
// odd input mixed in: cameras outside every sector or far outside the level, steep pitch and
// roll, any panning and repeat, sprites of scale 0 and 1, tiles of size 0 and 1, walls of
// length 0, small view windows. The frame around the view window must stay as it was (and the
// sanitizers watch the rest).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "geometry/sectorsearch.h"
#include "render/classic/camera.h"
#include "render/classic/masked.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/scan.h"
#include "render/classic/sky.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tests/support/demolevel.h"
#include "tests/support/demolevelview.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int WIDTH = 320, HEIGHT = 200, PITCH = WIDTH + 4;
constexpr uint8_t CANARY = 0xa5;
constexpr int VIEWS = 240;

struct RandomViews : DemoLevelView {
    RandomViews() : DemoLevelView(WIDTH, HEIGHT, PITCH) {}
    void TearDown() override {
        setviewwindow(0, 0, WIDTH - 1, HEIGHT - 1);
        DemoLevelView::TearDown();
    }
};

TEST_F(RandomViews, NothingOutsideTheViewWindowIsWritten) {
    std::mt19937 random(20261224);
    auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    int32_t minx = INT32_MAX, maxx = INT32_MIN, miny = INT32_MAX, maxy = INT32_MIN;
    for (int32_t w = 0; w < walltotal; w++) {
        minx = std::min(minx, walls[w].x);
        maxx = std::max(maxx, walls[w].x);
        miny = std::min(miny, walls[w].y);
        maxy = std::max(maxy, walls[w].y);
    }
    // Degenerate walls: a few of the level's points move onto the next point of their loop.
    for (int32_t w = 3; w < walltotal; w += 41) {
        walls[w].x = walls[walls[w].nextpoint].x;
        walls[w].y = walls[walls[w].nextpoint].y;
    }
    // Odd tiles: a few of the level's tiles shrink to one texel or to nothing.
    for (int32_t w = 0; w < walltotal; w += 7) {
        const int16_t tile = walls[w].tile;
        if (tile <= 0 || tile >= TILELIMIT) continue;
        const bool empty = (w / 7) % 2 == 0;
        tilewidth[tile] = tileheight[tile] = empty ? 0 : 1;
    }
    for (int32_t i = 0; i < SPRITELIMIT; i++) {
        if (sprites[i].status >= STATUSLIMIT) continue;
        sprites[i].scalex = static_cast<uint8_t>(pick(0, 3) == 0 ? pick(0, 1) : pick(0, 255));
        sprites[i].scaley = static_cast<uint8_t>(pick(0, 3) == 0 ? pick(0, 1) : pick(0, 255));
        sprites[i].flags = static_cast<int16_t>(sprites[i].flags ^ (pick(0, 0x3ff) & 0x2fe));
    }
    int drawn = 0;
    for (int view = 0; view < VIEWS; view++) {
        for (int32_t w = 0; w < walltotal; w++) {
            walls[w].panx = static_cast<uint8_t>(pick(0, 255));
            walls[w].pany = static_cast<uint8_t>(pick(0, 255));
            walls[w].repeatx = static_cast<uint8_t>(pick(0, 3) == 0 ? pick(0, 1) : pick(0, 255));
            walls[w].repeaty = static_cast<uint8_t>(pick(0, 3) == 0 ? pick(0, 1) : pick(0, 255));
        }
        for (int32_t s = 0; s < sectortotal; s++) {
            sectors[s].floorpanx = static_cast<uint8_t>(pick(0, 255));
            sectors[s].ceilingpany = static_cast<uint8_t>(pick(0, 255));
        }
        const int32_t left = pick(0, WIDTH / 3), top = pick(0, HEIGHT / 3);
        const int32_t right = pick(left + 1, WIDTH - 2), bottom = pick(top + 1, HEIGHT - 2);
        setviewwindow(left, top, right, bottom);
        const int32_t margin = pick(0, 7) == 0 ? 100000 : 512;
        const int32_t x = pick(minx - margin, maxx + margin), y = pick(miny - margin, maxy + margin);
        int16_t sector = static_cast<int16_t>(pick(-1, sectortotal - 1));
        locatesector(x, y, sector);
        const int32_t z = sector >= 0 && pick(0, 3) != 0 ? sectors[sector].floorheight - pick(0, 80 << 8)
                                                         : pick(-300000, 300000);
        const int16_t angle = static_cast<int16_t>(pick(0, 2047));
        const int32_t horiz = pick(0, 4) == 0 ? pick(-1000, 1200) : pick(0, 200);
        setviewroll(pick(0, 2) == 0 ? pick(0, 2047) : 0);
        skytilebits = static_cast<int16_t>(pick(0, 3));
        for (int mode : {1, 2}) {
            rendermode = mode;
            std::fill(frame.begin(), frame.end(), CANARY);
            drawscene(x, y, z, angle, horiz, sector);
            drawmasked();
            long outside = 0, inside = 0;
            for (int r = 0; r < HEIGHT; r++) {
                for (int c = 0; c < PITCH; c++) {
                    const bool inview = r >= viewtop && r <= viewbottom && c >= viewleft && c <= viewright;
                    const bool written = frame[r * PITCH + c] != CANARY;
                    outside += !inview && written;
                    inside += inview && written;
                }
            }
            drawn += inside * 2 > int64_t{viewwidth} * viewheight;
            ASSERT_EQ(outside, 0) << "view " << view << " mode " << mode << " camera " << x << "," << y << "," << z
                                  << " angle " << angle << " horiz " << horiz << " sector " << sector;
        }
    }
    std::printf("%d of %d frames drew more than half of their view\n", drawn, 2 * VIEWS);
}

}  // namespace

#endif
