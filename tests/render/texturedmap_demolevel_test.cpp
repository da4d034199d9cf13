// The demo level's textured overhead map at three zooms, saved with the game's palette for a
// person to look at beside the 3D view from the same place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "render/classic/scan.h"
#include "render/classic/texturedmap.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tests/support/demolevel.h"
#include "tools/builder/pngwriter.h"
#include "world/mapfile.h"
#include "world/mapseen.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr uint8_t UNDRAWN = 255;

TEST(DemoLevelMap, FillsTheSeenLevelAroundTheStart) {
    char previous[PATH_MAX];
    MapStart start{};
    ASSERT_NO_FATAL_FAILURE(loaddemomap(previous, start));
    ASSERT_GE(start.sector, 0);
    for (int s = 0; s < sectortotal; ++s) markseen(mapsectorseen, s);

    std::vector<uint8_t> frame(WIDTH * HEIGHT);
    useframe(frame, WIDTH, HEIGHT, WIDTH);
    const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
    std::filesystem::create_directories(directory);

    std::fill(frame.begin(), frame.end(), UNDRAWN);
    drawscene(start.x, start.y, start.z, start.angle, 100, start.sector);
    writepngpalette(directory + "/demolevel-map-3d.png", WIDTH, HEIGHT, frame.data(), basepalette);
    for (const int32_t zoom : {768 * 2, 768 * 8, 16384}) {
        std::fill(frame.begin(), frame.end(), UNDRAWN);
        drawtexturedmap(start.x, start.y, zoom, start.angle);
        writepngpalette(directory + "/demolevel-map-" + std::to_string(zoom) + ".png", WIDTH, HEIGHT, frame.data(),
                        basepalette);
        int64_t drawn = 0;
        for (uint8_t c : frame) drawn += c != UNDRAWN;
        // The start room's floor under the centre, and at the closer zooms most of the screen.
        EXPECT_NE(frame[(HEIGHT / 2) * WIDTH + WIDTH / 2], UNDRAWN) << zoom;
        if (zoom > 768 * 2) {
            EXPECT_GT(drawn, int64_t{WIDTH} * HEIGHT / 2) << zoom;
        }
    }
    framebase = nullptr;
    gamemodeset = false;
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace

#endif
