// The demo-level tests' shared start, frames and camera places.
#include "tests/support/demolevel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tools/builder/pngwriter.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

// Brings up the demo level for drawing: reads its data and map, points the engine's frame globals
// at a caller's buffer and saves what was drawn. Camera places are worked out from the loaded
// walls and the sine table, so placecamera needs the map and tables read first. The frame globals
// hold a bare pointer, so the buffer given to useframe must outlive the drawing and must not be
// resized.
void readdemodata(char (&previous)[PATH_MAX]) {
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(TORVEX_DATA_DIR), 0);
    readtablesfile();
    readpalettefile();
    ASSERT_NE(lookuptables[0], nullptr);
    ASSERT_EQ(loadpics("tiles000.art", 1 << 20), 0);
}

void loaddemomap(char (&previous)[PATH_MAX], MapStart& start) {
    // A failed ASSERT leaves only the function it is in, so this wrapper is what stops the map
    // load after a failed read.
    ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
    start = MapStart{};
    ASSERT_EQ(loadmapfile("vozuzaro.map", 0, start), 0);
}

#endif

void useframe(std::vector<uint8_t>& frame, int width, int height, int pitch) {
    framebase = frame.data();
    framepitch = pitch;
    framebytes = pitch * height;
    setscreensize(width, height);
    gamemodeset = true;
    rendermode = 0;
}

std::vector<uint8_t> saveframe(const std::string& path, const uint8_t* frame, int width, int height, int pitch) {
    std::vector<uint8_t> visible(static_cast<size_t>(width) * height);
    // Drops the padding: row r starts at r × pitch in the frame but at r × width in the copy.
    for (int r = 0; r < height; r++) std::copy_n(frame + static_cast<size_t>(r) * pitch, width, &visible[r * width]);
    writepngpalette(path, width, height, visible.data(), basepalette);
    return visible;
}

// Sums in 64 bits so that many large coordinates cannot overflow. The sector must have walls, and
// in a concave one the mean may fall outside it.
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

DemoCamera placecamera(const DemoPlace& place, int32_t eye) {
    DemoCamera camera{};
    int32_t tx = 0, ty = 0;
    sectorcentre(place.sector, camera.x, camera.y);
    sectorcentre(place.facing, tx, ty);
    const int16_t facing = place.facing == place.sector ? 0 : angletowards(tx - camera.x, ty - camera.y);
    camera.angle = static_cast<int16_t>((facing + place.turn) & 2047);
    // The steps follow the facing angle without the turn, so turn changes only the view. Adding
    // 512 to the angle turns sine into cosine, and the shift removes the table's scale of 16384:
    // forward 100 at angle 0 adds 100 to x.
    camera.x += (place.forward * sinetable[(facing + 512) & 2047]) >> 14;
    camera.y += (place.forward * sinetable[facing]) >> 14;
    camera.sector = place.sector;
    // The steps may have crossed into another sector, so the place's own sector is only where the
    // search starts.
    locatesector(camera.x, camera.y, camera.sector);
    // z grows downward, so the eye is subtracted to stand above the floor.
    if (camera.sector >= 0) camera.z = floorheightat(camera.sector, camera.x, camera.y) - eye;
    return camera;
}

int16_t angletowards(int32_t dx, int32_t dy) {
    int best = 0;
    int64_t bestdot = INT64_MIN;
    for (int a = 0; a < 2048; a++) {
        const int64_t dot = int64_t{dx} * sinetable[(a + 512) & 2047] + int64_t{dy} * sinetable[a];
        // The direction nearest to (dx, dy) has the largest dot product. The strict comparison
        // keeps the lowest angle on a tie, so (0, 0) gives 0.
        if (dot > bestdot) {
            bestdot = dot;
            best = a;
        }
    }
    return static_cast<int16_t>(best);
}
