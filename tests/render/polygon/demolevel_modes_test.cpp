// The demo level drawn from the same places by the classic renderer (mode 0) and the polygonal
// software renderers (modes 1 and 2): the three frames of each place are saved side by side
// for a person to look at, and the textured frame must agree with the classic one on most
// pixels inside surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/camera.h"
#include "render/classic/masked.h"
#include "render/classic/mirror.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/scan.h"
#include "render/classic/sky.h"
#include "render/classic/spans.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tests/support/demolevel.h"
#include "tests/support/demolevelview.h"
#include "tools/builder/pngwriter.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int WIDTH = 320, HEIGHT = 200, PITCH = WIDTH + 4;
constexpr int32_t EYE = 40 << 8;

struct DemoLevelModes : DemoLevelView {
    DemoLevelModes() : DemoLevelView(WIDTH, HEIGHT, PITCH) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoLevelView::SetUp());
        setflatspanshade(lookuptables[0]);
        // The polygonal software modes have no distance shading: neither has the classic here.
        shadedistance = skyshadedistance = 0;
        skytype = 2;
        skyyoffset = 0;
    }
    std::vector<uint8_t> draw(int mode, int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horiz, int16_t sector) {
        rendermode = mode;
        std::fill(frame.begin(), frame.end(), 0);
        drawscene(x, y, z, angle, horiz, sector);
        drawmasked();
        std::vector<uint8_t> visible(WIDTH * HEIGHT);
        for (int r = 0; r < HEIGHT; r++) std::copy_n(&frame[r * PITCH], WIDTH, &visible[r * WIDTH]);
        return visible;
    }
};

// Pixels inside a flat-mode polygon (its 3 x 3 neighbourhood holds no outline or other colour)
// and how many of them the textured frame draws as the classic frame does.
struct Agreement {
    long inside = 0, equal = 0, exact = 0;
};

Agreement agreement(const std::vector<uint8_t>& classic, const std::vector<uint8_t>& flat,
                    const std::vector<uint8_t>& textured) {
    Agreement a;
    for (int r = 1; r + 1 < HEIGHT; r++) {
        for (int c = 1; c + 1 < WIDTH; c++) {
            const uint8_t centre = flat[r * WIDTH + c];
            bool uniform = true;
            for (int dr = -1; dr <= 1 && uniform; dr++) {
                for (int dc = -1; dc <= 1; dc++) uniform &= flat[(r + dr) * WIDTH + c + dc] == centre;
            }
            if (!uniform) continue;
            a.inside++;
            // The same texel, or one a pixel away (the two renderers round differently).
            bool near = false;
            for (int dr = -1; dr <= 1 && !near; dr++) {
                for (int dc = -1; dc <= 1; dc++) near |= classic[(r + dr) * WIDTH + c + dc] == textured[r * WIDTH + c];
            }
            a.equal += near;
            a.exact += textured[r * WIDTH + c] == classic[r * WIDTH + c];
        }
    }
    return a;
}

void saveside(const std::string& path, const std::vector<std::vector<uint8_t>>& frames) {
    const int count = static_cast<int>(frames.size());
    const int width = WIDTH * count + 4 * (count - 1);
    std::vector<uint8_t> side(width * HEIGHT, 0);
    for (int i = 0; i < count; i++) {
        for (int r = 0; r < HEIGHT; r++) std::copy_n(&frames[i][r * WIDTH], WIDTH, &side[r * width + i * (WIDTH + 4)]);
    }
    writepngpalette(path, width, HEIGHT, side.data(), basepalette);
}

TEST_F(DemoLevelModes, TexturedFramesAgreeWithTheClassicOnesInsideSurfaces) {
    const DemoPlace places[] = {
        {"start", 0, 0, 100, 256, 0, 1},
        {"courtyard-pool", 38, 39, 100, 0, -2048, 1},
        {"courtyard-look-up", 38, 39, 200, 1024, 0, 1},
        {"terrace", 14, 17, 100, 1024, 0, 3},
        {"ramp-uphill", 17, 14, 100, 0, 0, 3},
        {"ramp-downhill", 17, 14, 100, 1024, 0, 3},
        {"lavahall", 46, 48, 100, 0, -1500, 1},
        {"lavahall-look-down", 46, 48, 0, 512, 0, 1},
    };
    const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
    std::filesystem::create_directories(directory);
    long inside = 0, equal = 0;
    for (const DemoPlace& place : places) {
        const DemoCamera camera = placecamera(place, EYE);
        ASSERT_GE(camera.sector, 0) << place.name;
        skytilebits = place.skybits;
        std::fill(std::begin(skytileoffsets), std::end(skytileoffsets), 0);
        const auto classic = draw(0, camera.x, camera.y, camera.z, camera.angle, place.horiz, camera.sector);
        const auto flat = draw(1, camera.x, camera.y, camera.z, camera.angle, place.horiz, camera.sector);
        const auto textured = draw(2, camera.x, camera.y, camera.z, camera.angle, place.horiz, camera.sector);
        saveside(directory + "/polygon-modes-" + place.name + ".png", {classic, flat, textured});
        if (place.horiz != 100) continue;  // the classic renderer shears rows instead of pitching
        const Agreement a = agreement(classic, flat, textured);
        std::printf("%-20s %6ld of %6ld pixels inside surfaces agree within a pixel (%.1f%%), %ld exactly\n", place.name,
                    a.equal, a.inside, a.inside > 0 ? 100.0 * a.equal / a.inside : 0.0, a.exact);
        inside += a.inside;
        equal += a.equal;
    }
    std::printf("all places: %ld of %ld (%.1f%%)\n", equal, inside, inside > 0 ? 100.0 * equal / inside : 0.0);
    EXPECT_GT(equal * 100, inside * 85);
}

// A rolled view in the polygonal modes (the classic renderer rolls through a tile instead):
// the whole view is still covered.
TEST_F(DemoLevelModes, ARolledViewIsCoveredInBothPolygonalModes) {
    int32_t x = 0, y = 0;
    sectorcentre(0, x, y);
    const int32_t z = floorheightat(0, x, y) - EYE;
    skytilebits = 1;
    const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
    std::filesystem::create_directories(directory);
    for (int16_t roll : {100, 1900, 512}) {
        setviewroll(roll);
        std::vector<std::vector<uint8_t>> frames;
        for (int mode : {1, 2}) {
            rendermode = mode;
            std::fill(frame.begin(), frame.end(), 0);
            drawscene(x, y, z, 256, 120, 0);
            std::vector<uint8_t> visible(WIDTH * HEIGHT);
            for (int r = 0; r < HEIGHT; r++) std::copy_n(&frame[r * PITCH], WIDTH, &visible[r * WIDTH]);
            // Colour 0 is never a shade of the demo art's walls and floors here.
            EXPECT_LT(std::count(visible.begin(), visible.end(), 0), WIDTH * HEIGHT / 100) << roll << " " << mode;
            frames.push_back(visible);
        }
        saveside(directory + "/polygon-modes-roll-" + std::to_string(roll) + ".png", frames);
    }
    setviewroll(0);
}

// From the middle of every sector of the level, in four directions, both polygonal modes cover
// the whole view: no crack between surfaces lets the cleared frame show through, not even a
// pixel. (Blocking portals show their masked tile's transparent texels as colour 255 in every
// mode.)
TEST_F(DemoLevelModes, EverySectorIsCoveredInBothPolygonalModes) {
    constexpr uint8_t UNDRAWN = 255;
    skytilebits = 1;
    long worst = 0;
    int views = 0;
    auto undrawnafter = [&](int mode, int32_t x, int32_t y, int32_t z, int16_t angle, int16_t sector) {
        rendermode = mode;
        std::fill(frame.begin(), frame.end(), UNDRAWN);
        drawscene(x, y, z, angle, 100, sector);
        long undrawn = 0;
        for (int r = 0; r < HEIGHT; r++) undrawn += std::count(&frame[r * PITCH], &frame[r * PITCH] + WIDTH, UNDRAWN);
        return undrawn;
    };
    for (int16_t s = 0; s < sectortotal; s++) {
        int32_t x = 0, y = 0;
        sectorcentre(s, x, y);
        if (pointinsector(x, y, s) != 1) continue;
        int32_t ceilingz = 0, floorz = 0;
        sectorheightsat(s, x, y, ceilingz, floorz);
        if (floorz - ceilingz < 2 * 256) continue;  // closed doors
        const int32_t z = std::max(ceilingz + 256, floorz - EYE);
        for (int16_t angle : {0, 512, 1024, 1536}) {
            const long classic = undrawnafter(0, x, y, z, angle, s);
            for (int mode : {1, 2}) {
                const long undrawn = undrawnafter(mode, x, y, z, angle, s) - classic;
                if (mode == 2) drawmasked();  // for the sanitizers: every sprite of the level
                if (classic != 0 && mode == 1) continue;  // flat mode paints blocking portals whole
                worst = std::max(worst, undrawn);
                // Blocking portals' masks are sampled apart from the classic renderer's.
                EXPECT_LE(undrawn, classic == 0 ? 0 : 40 + classic / 10)
                    << "sector " << s << " angle " << angle << " mode " << mode << " classic " << classic;
                views++;
            }
        }
    }
    std::printf("%d views, at most %ld pixels more undrawn than in the classic frame\n", views, worst);
}

}  // namespace

#endif
