// Floors, ceilings, slopes and skies of the default data's demo level: the solid pass fills
// every pixel of the view from a dozen places, looking level and at the horizon limits. The
// frames are saved with the game's palette for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/scan.h"
#include "render/classic/sky.h"
#include "render/classic/spans.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tools/builder/pngwriter.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int WIDTH = 640, HEIGHT = 480, PITCH = WIDTH + 4;
constexpr uint8_t UNDRAWN = 255;
constexpr int32_t EYE = 40 << 8;

struct Place {
    const char* name;
    int16_t sector;       // the camera stands at the centre of this sector's wall points
    int16_t facing;       // and looks towards the centre of this one (or along +x when the same)
    int32_t horiz;
    int16_t turn;         // added to the facing angle
    int32_t forward;      // steps taken along the view before drawing
    int16_t skybits;      // the game's choice: 1 for the two-panel sky, 3 for the eight-panel one
};

void sectorcentre(int16_t sector, int32_t& x, int32_t& y) {
    int64_t sx = 0, sy = 0;
    const SectorRec& s = sectors[sector];
    for (int w = s.firstwall; w < s.firstwall + s.wallcount; w++) {
        sx += walls[w].x;
        sy += walls[w].y;
    }
    x = static_cast<int32_t>(sx / s.wallcount);
    y = static_cast<int32_t>(sy / s.wallcount);
}

int16_t angletowards(int32_t dx, int32_t dy) {
    int best = 0;
    int64_t bestdot = INT64_MIN;
    for (int a = 0; a < 2048; a++) {
        const int64_t dot = int64_t{dx} * sinetable[(a + 512) & 2047] + int64_t{dy} * sinetable[a];
        if (dot > bestdot) {
            bestdot = dot;
            best = a;
        }
    }
    return static_cast<int16_t>(best);
}

TEST(DemoLevelPlanes, EveryPixelOfTheSolidPassIsDrawnFromADozenPlaces) {
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(TORVEX_DATA_DIR), 0);
    readtablesfile();
    readpalettefile();
    ASSERT_NE(lookuptables[0], nullptr);
    settranslucencytable(blendtable);
    setflatspanshade(lookuptables[0]);
    ASSERT_EQ(loadpics("tiles000.art", 1 << 20), 0);
    MapStart start{};
    ASSERT_EQ(loadmapfile("vozuzaro.map", 0, start), 0);

    std::vector<uint8_t> frame(PITCH * HEIGHT);
    framebase = frame.data();
    framepitch = PITCH;
    framebytes = PITCH * HEIGHT;
    setscreensize(WIDTH, HEIGHT);
    gamemodeset = true;
    rendermode = 0;

    // Courtyard 38 with the pool 39 and the plinths 40 and 41 under the two-panel sky; the
    // terrace 14 and pad 16 under the eight-panel sky; the ramp 17 with its sloped floor and
    // ceiling; the start hall 0 and the hall 46 around the lava.
    const Place places[] = {
        {"courtyard-pool", 38, 39, 100, 0, -2048, 1},
        {"courtyard-look-down", 38, 39, 0, 512, 0, 1},
        {"courtyard-look-up", 38, 39, 200, 1024, 0, 1},
        {"pool", 39, 39, 100, 300, 0, 1},
        {"courtyard-plinths", 38, 40, 160, 0, -1024, 1},
        {"terrace", 14, 17, 100, 1024, 0, 3},
        {"terrace-look-up", 14, 17, 200, 0, -800, 3},
        {"ramp-uphill", 17, 14, 100, 0, 0, 3},
        {"ramp-downhill", 17, 14, 100, 1024, 0, 3},
        {"ramp-uphill-look-up", 17, 14, 200, 0, 0, 3},
        {"ramp-downhill-look-down", 17, 14, 0, 1024, 0, 3},
        {"start", 0, 0, 100, 256, 0, 1},
        {"lavahall", 46, 48, 100, 0, -1500, 1},
        {"lavahall-look-down", 46, 48, 0, 512, 0, 1},
    };
    const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
    std::filesystem::create_directories(directory);
    for (const Place& place : places) {
        ASSERT_LT(place.sector, sectortotal) << place.name;
        ASSERT_LT(place.facing, sectortotal) << place.name;
        int32_t x = 0, y = 0, tx = 0, ty = 0;
        sectorcentre(place.sector, x, y);
        sectorcentre(place.facing, tx, ty);
        const int16_t facing = place.facing == place.sector ? 0 : angletowards(tx - x, ty - y);
        const int16_t angle = static_cast<int16_t>((facing + place.turn) & 2047);
        x += (place.forward * sinetable[(facing + 512) & 2047]) >> 14;
        y += (place.forward * sinetable[facing]) >> 14;
        int16_t sector = place.sector;
        locatesector(x, y, sector);
        ASSERT_GE(sector, 0) << place.name;
        const int32_t z = floorheightat(sector, x, y) - EYE;
        skytilebits = place.skybits;
        std::fill(std::begin(skytileoffsets), std::end(skytileoffsets), 0);
        std::fill(frame.begin(), frame.end(), UNDRAWN);
        drawscene(x, y, z, angle, place.horiz, sector);

        std::vector<uint8_t> visible(WIDTH * HEIGHT);
        for (int r = 0; r < HEIGHT; r++) std::copy_n(&frame[r * PITCH], WIDTH, &visible[r * WIDTH]);
        writepngpalette(directory + "/planes-" + place.name + ".png", WIDTH, HEIGHT, visible.data(),
                        basepalette);
        const long undrawn = std::count(visible.begin(), visible.end(), UNDRAWN);
        EXPECT_EQ(undrawn, 0) << place.name;
    }
    framebase = nullptr;
    gamemodeset = false;
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace

#endif
