// Floors, ceilings, slopes and skies of the default data's demo level: the solid pass fills
// every pixel of the view from a dozen places, looking level and at the horizon limits, at
// 640 × 480 and 320 × 200. The frames are saved with the game's palette for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "pictures/crc32.h"
#include "render/classic/camera.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/scan.h"
#include "render/classic/sky.h"
#include "render/classic/spans.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tests/support/demolevel.h"
#include "tools/builder/mapbuilder.h"
#include "tools/builder/pngwriter.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

struct Screen {
    int width, height;
    const char* suffix;  // added to the frame's file name
};
constexpr Screen SCREENS[] = {{640, 480, ""}, {320, 200, "-320x200"}};
constexpr int PITCH = 640 + 4;
constexpr uint8_t UNDRAWN = 255;
constexpr int32_t EYE = 40 << 8;

// The default data's tables, palette and art, and a frame as large as the largest screen.
struct DemoLevelPlanes : ::testing::Test {
    char previous[PATH_MAX] = {};
    std::vector<uint8_t> frame = std::vector<uint8_t>(PITCH * 480);

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
        settranslucencytable(blendtable);
        setflatspanshade(lookuptables[0]);
        framebase = frame.data();
        framepitch = PITCH;
        gamemodeset = true;
        rendermode = 0;
        shadedistance = skyshadedistance = 512;  // the engine's start values, whatever ran before
        skytype = 2;
        skyyoffset = 0;
    }
    void TearDown() override {
        framebase = nullptr;
        gamemodeset = false;
        ASSERT_EQ(chdir(previous), 0);
    }
    // Draws the scene on the screen, saves it as "planes-<name><suffix>.png" and counts the
    // pixels the solid pass left undrawn; `checksum` receives the CRC-32 of the visible rows.
    long drawandsave(const Screen& screen, const std::string& name, int32_t x, int32_t y, int32_t z,
                     int16_t angle, int32_t horiz, int16_t sector, uint32_t* checksum = nullptr) {
        std::fill(frame.begin(), frame.end(), UNDRAWN);
        drawscene(x, y, z, angle, horiz, sector);
        const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
        std::filesystem::create_directories(directory);
        const std::vector<uint8_t> visible = saveframe(directory + "/planes-" + name + screen.suffix + ".png",
                                                       frame.data(), screen.width, screen.height, PITCH);
        if (checksum != nullptr) *checksum = crc32(visible.data(), visible.size());
        return static_cast<long>(std::count(visible.begin(), visible.end(), UNDRAWN));
    }
};

TEST_F(DemoLevelPlanes, EveryPixelOfTheSolidPassIsDrawnFromADozenPlaces) {
    MapStart start{};
    ASSERT_EQ(loadmapfile("vozuzaro.map", 0, start), 0);

    // Courtyard 38 with the pool 39 and the plinths 40 and 41 under the two-panel sky; the
    // terrace 14 and pad 16 under the eight-panel sky; the ramp 17 with its sloped floor and
    // ceiling; the start hall 0 and the hall 46 around the lava.
    const DemoPlace places[] = {
        {"courtyard-pool", 38, 39, 100, 0, -2048, 1},
        {"courtyard-look-down", 38, 39, 0, 512, 0, 1},
        {"courtyard-look-up", 38, 39, 200, 1024, 0, 1},
        {"pool", 39, 39, 100, 300, 0, 1},
        {"courtyard-plinths", 38, 40, 160, 0, -1024, 1},
        {"terrace", 14, 17, 100, 1024, 0, 3},
        {"terrace-look-up", 14, 17, 200, 0, -800, 3},
        {"terrace-look-down", 14, 17, 0, 512, -800, 3},
        {"ramp-uphill", 17, 14, 100, 0, 0, 3},
        {"ramp-downhill", 17, 14, 100, 1024, 0, 3},
        {"ramp-uphill-look-up", 17, 14, 200, 0, 0, 3},
        {"ramp-downhill-look-down", 17, 14, 0, 1024, 0, 3},
        {"start", 0, 0, 100, 256, 0, 1},
        {"lavahall", 46, 48, 100, 0, -1500, 1},
        {"lavahall-look-down", 46, 48, 0, 512, 0, 1},
    };
    for (const Screen& screen : SCREENS) {
        framebytes = PITCH * screen.height;
        setscreensize(screen.width, screen.height);
        for (const DemoPlace& place : places) {
            ASSERT_LT(place.sector, sectortotal) << place.name;
            ASSERT_LT(place.facing, sectortotal) << place.name;
            const DemoCamera camera = placecamera(place, EYE);
            ASSERT_GE(camera.sector, 0) << place.name;
            skytilebits = place.skybits;
            std::fill(std::begin(skytileoffsets), std::end(skytileoffsets), 0);
            EXPECT_EQ(drawandsave(screen, place.name, camera.x, camera.y, camera.z, camera.angle, place.horiz,
                                  camera.sector),
                      0)
                << place.name << screen.suffix;
        }
    }
}

// The skies' whole height over an open plain: the walls stand so far off that they shrink to
// a line at the horizon, and the floor is a sky too, so the land below the horizon shows as
// well. Looking level, fully up and fully down at both screen sizes, every row of the view
// is sky or its land and nothing of the tile's far end wraps into view; the 320 × 200 frames
// were looked at and found right (copies in tests/render/frames) and their checksums pinned.
TEST_F(DemoLevelPlanes, SkiesFillTheViewOverAnOpenPlain) {
    struct Sky {
        const char* name;
        int16_t tile, skybits;
    };
    const Sky skies[] = {{"day", 89, 1}, {"night", 93, 3}};
    struct Look {
        const char* name;
        int32_t horiz;
        uint32_t daychecksum, nightchecksum;  // of the 320 × 200 frames
    };
    const Look looks[] = {
        {"level", 100, 0x03078baa, 0x01d515ab}, {"up", 200, 0x0927e8f4, 0x1586dce1}, {"down", 0, 0x81c281de, 0x8e8e6651}};
    constexpr int32_t SIDE = 65536, FLOOR = 0, EYEZ = FLOOR - EYE;
    for (const Sky& sky : skies) {
        MapPlan plan;
        SectorPlan plain;
        WallSurface wall;
        wall.tile = 0;
        plain.loops.push_back(rectangleloop(0, 0, SIDE, SIDE, wall));
        plain.ceiling = {EYEZ - 256, sky.tile, PLANE_SKY, 0, 0, 0, 0, 0};
        plain.floor = {FLOOR, sky.tile, PLANE_SKY, 0, 0, 0, 0, 0};
        plan.sectors.push_back(plain);
        plan.start = MapStart{SIDE / 2, SIDE / 2, EYEZ, 0, 0};
        BuiltMap map;
        std::string error;
        ASSERT_EQ(buildmap(plan, map, error), 0) << error;
        MapStart start{};
        ASSERT_EQ(loadmapbytes(encodebuiltmap(map), "open plain", start), 0);
        skytilebits = sky.skybits;
        std::fill(std::begin(skytileoffsets), std::end(skytileoffsets), 0);
        for (const Screen& screen : SCREENS) {
            setscreensize(screen.width, screen.height);
            framebytes = PITCH * screen.height;
            for (const Look& look : looks) {
                const std::string name = std::string("open-") + sky.name + "-" + look.name;
                uint32_t checksum = 0;
                EXPECT_EQ(drawandsave(screen, name, SIDE / 2, SIDE / 2, EYEZ, 300, look.horiz, 0, &checksum), 0)
                    << name << screen.suffix;
                if (screen.width != 320) continue;
                const uint32_t expected = sky.tile == 89 ? look.daychecksum : look.nightchecksum;
                EXPECT_EQ(checksum, expected) << name << screen.suffix << " " << std::hex << checksum;
            }
        }
    }
}

}  // namespace

#endif
