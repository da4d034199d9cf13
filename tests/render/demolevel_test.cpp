// The demo level of the default data set drawn from several places; the frames are saved with
// the game's own palette for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <random>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/cpuvariants.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/scan.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tests/support/demolevel.h"
#include "tools/builder/pngwriter.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

// Rows are four bytes longer than the picture, so code that steps by the width instead of the
// pitch would shear the image.
constexpr int WIDTH = 640, HEIGHT = 480, PITCH = WIDTH + 4;
// Fills the frame before each drawing; a pixel that still holds it counts as not drawn.
constexpr uint8_t UNDRAWN = 255;

TEST(DemoLevelFrames, WallsSurroundTheViewFromSeveralPlaces) {
    char previous[PATH_MAX];
    MapStart start{};
    ASSERT_NO_FATAL_FAILURE(loaddemomap(previous, start));
    ASSERT_GE(start.sector, 0);

    std::vector<uint8_t> frame(PITCH * HEIGHT);
    useframe(frame, WIDTH, HEIGHT, PITCH);

    // The start in four directions, then points further along the start's view.
    struct Place {
        int32_t forward;
        int16_t turn;
    };
    // Angles have 2048 steps to the circle, so 512 is a quarter turn and the first four places
    // look in four directions at right angles.
    const Place places[] = {{0, 0}, {0, 512}, {0, 1024}, {0, 1536}, {1024, 0}, {1536, 256}, {3072, 1792}};
    const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
    std::filesystem::create_directories(directory);
    int index = 0;
    for (const Place& place : places) {
        // The mask wraps the sum into 0..2047: a start angle of 1900 turned by 512 gives 2412,
        // which becomes 364.
        const int16_t angle = static_cast<int16_t>((start.angle + place.turn) & 2047);
        // The table entry a quarter turn ahead serves as the cosine, and >> 14 removes the table's
        // scale. The step uses the start's own angle without the turn, so the points lie on one
        // line whichever way the camera looks.
        const int32_t x = start.x + ((place.forward * sinetable[(start.angle + 512) & 2047]) >> 14);
        const int32_t y = start.y + ((place.forward * sinetable[start.angle & 2047]) >> 14);
        int16_t sector = start.sector;
        locatesector(x, y, sector);
        // A point outside every sector is skipped without using up an index, so the saved files
        // stay numbered without gaps.
        if (sector < 0) continue;
        // z grows downward, so subtracting puts the eye above the floor.
        const int32_t z = floorheightat(sector, x, y) - (40 << 8);
        std::fill(frame.begin(), frame.end(), UNDRAWN);
        drawscene(x, y, z, angle, 100, sector);
        int emptycolumns = 0;
        // Counts columns in which no row was touched. The four spare bytes of each row are not
        // looked at.
        for (int c = 0; c < WIDTH; c++) {
            bool drawn = false;
            for (int r = 0; r < HEIGHT; r++) drawn |= frame[r * PITCH + c] != UNDRAWN;
            emptycolumns += drawn ? 0 : 1;
        }
        saveframe(directory + "/demolevel-" + std::to_string(index++) + ".png", frame.data(), WIDTH, HEIGHT, PITCH);
        // Closed rooms: every column meets a wall somewhere, unless a sky opens it.
        EXPECT_LT(emptycolumns, WIDTH / 4) << "place " << index - 1;
    }
    // Skipped points must not empty the test: at least four of the seven places have to be drawn.
    EXPECT_GE(index, 4);
    // The frame is a local vector that dies with the test, so the global pointer to it is cleared
    // before anything else could draw there.
    framebase = nullptr;
    gamemodeset = false;
    ASSERT_EQ(chdir(previous), 0);
}

TEST(DemoLevelFrames, AnyCameraStaysInsideTheViewWindow) {
    char previous[PATH_MAX];
    MapStart start{};
    ASSERT_NO_FATAL_FAILURE(loaddemomap(previous, start));

    // A 200 x 120 window inside a 320 x 200 screen whose rows are 8 bytes longer than needed.
    constexpr int width = 320, height = 200, pitch = width + 8;
    constexpr uint8_t guard = 0xA5;
    std::vector<uint8_t> frame(pitch * height, guard);
    useframe(frame, width, height, pitch);
    // Both corners are inclusive: columns 60 to 259 are 200 wide and rows 40 to 159 are 120 high.
    setviewwindow(60, 40, 259, 159);

    // A fixed seed repeats the same sequence of random numbers in each run, so a failure can be
    // reproduced.
    std::mt19937 random(99);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 0; i < 300; i++) {
        // Anywhere near the level, any height, any direction and horizon, sometimes a forced
        // sector the camera is not in.
        const int32_t x = start.x + between(-8000, 8000), y = start.y + between(-8000, 8000);
        // Even rounds stay near the start's height; odd rounds may go far above or below the
        // level, where projected heights become extreme.
        const int32_t z = start.z + (i % 2 == 0 ? between(-4096, 4096) : between(-200000, 200000));
        // Every third round adds SECTORLIMIT to a valid sector number, which forces that sector.
        // The others pass a plain number, or -1 for none.
        const int16_t sector = static_cast<int16_t>(i % 3 == 0 ? SECTORLIMIT + between(0, sectortotal - 1)
                                                               : between(-1, sectortotal - 1));
        drawscene(x, y, z, static_cast<int16_t>(between(0, 2047)), between(-400, 600), sector);
    }
    // The guard bytes are filled in only once, before the loop, so a stray write by any of the 300
    // cameras is still there to be counted.
    int outside = 0;
    for (int r = 0; r < height; r++) {
        // Runs to the pitch, not the width, to include the eight bytes after each row.
        for (int c = 0; c < pitch; c++) {
            const bool inwindow = r >= 40 && r <= 159 && c >= 60 && c <= 259;
            if (!inwindow && frame[r * pitch + c] != guard) outside++;
        }
    }
    EXPECT_EQ(outside, 0);
    framebase = nullptr;
    gamemodeset = false;
    ASSERT_EQ(chdir(previous), 0);
}

TEST(DemoLevelFrames, TheWideVariantsDrawTheSamePixels) {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "the processor has no AVX2";
    char previous[PATH_MAX];
    MapStart start{};
    ASSERT_NO_FATAL_FAILURE(loaddemomap(previous, start));
    // An odd width and pitch, so that groups of four columns start at every alignment.
    constexpr int width = 333, height = 217, pitch = width + 3;
    // Both frames have the same size, so they can be compared whole, spare bytes at the row ends
    // included.
    std::vector<uint8_t> four(pitch * height), wide(pitch * height);
    std::mt19937 random(7);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 0; i < 60; i++) {
        const int32_t x = start.x + between(-6000, 6000), y = start.y + between(-6000, 6000);
        int16_t sector = start.sector;
        locatesector(x, y, sector);
        if (sector < 0) continue;
        const int32_t z = floorheightat(sector, x, y) - between(4 << 8, 60 << 8);
        const int16_t angle = static_cast<int16_t>(between(0, 2047));
        const int32_t horizon = between(0, 200);
        // Draws the same camera twice, first with the switch off and then on. Both frames are
        // refilled first, so pixels left undrawn agree as well and nothing remains from the camera
        // before.
        for (bool widened : {false, true}) {
            std::vector<uint8_t>& frame = widened ? wide : four;
            std::fill(frame.begin(), frame.end(), UNDRAWN);
            useframe(frame, width, height, pitch);
            widevariants = widened;
            drawscene(x, y, z, angle, horizon, sector);
        }
        // Stops at the first camera whose frames differ; its number, with the fixed seed, is
        // enough to find it again.
        ASSERT_EQ(four, wide) << "camera " << i;
    }
    // The switch is global, so it is turned off again for the tests that follow.
    widevariants = false;
    framebase = nullptr;
    gamemodeset = false;
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace

#endif
