// Mirror views.
#include "render/classic/mirror.h"

#include <cstring>

#include "geometry/angles.h"
#include "render/classic/camera.h"
#include "world/engine.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "world/records.h"

// Reflects the camera in a wall and later flips the drawn mirror picture in the frame. The order
// is setupmirrorview, a scene that consumes mirrorpending and writes the mirror's limits, then
// finishmirrorview.
bool mirrorpending;
int32_t mirrorleft, mirrorright;
int32_t mirrortop, mirrorbottom;

void setupmirrorview(int32_t x, int32_t y, int32_t, int16_t angle, int32_t, int16_t wall, int16_t,
                     int32_t& outx, int32_t& outy, int16_t& outangle) {
    // The early returns leave the three outputs and mirrorpending as they were.
    if (wall < 0 || wall >= walltotal) return;
    const WallRec& start = walls[wall];
    const int16_t next = start.nextpoint;
    if (next < 0 || next >= walltotal) return;
    const int64_t dx = int64_t{walls[next].x} - start.x, dy = int64_t{walls[next].y} - start.y;
    const int64_t length = dx * dx + dy * dy;
    if (length == 0) return;
    // Twice the projection on the wall, still times its squared length: for a wall (0,0)-(10,0)
    // and a camera at (3,5), j is 60 and the result is (3,-5).
    const int64_t j = ((y - int64_t{start.y}) * dy + (x - int64_t{start.x}) * dx) * 2;
    outx = static_cast<int32_t>(2 * int64_t{start.x} - x + dx * j / length);
    outy = static_cast<int32_t>(2 * int64_t{start.y} - y + dy * j / length);
    const int32_t wallangle = vectorangle(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    outangle = static_cast<int16_t>((2 * wallangle - angle) & 2047);
    mirrorpending = true;
}

void finishmirrorview() {
    if (rendermode != 0) return;
    // A flag still set means no scene consumed it, so there is no picture to flip.
    if (mirrorpending) {
        mirrorpending = false;
        return;
    }
    if (mirrorleft < 0) mirrorleft = 0;
    if (mirrorright > viewwidth - 1) mirrorright = viewwidth - 1;
    if (mirrorleft > 0) mirrorleft--;
    if (mirrorright < viewright - viewleft - 1) mirrorright++;
    if (mirrorleft > mirrorright) return;
    lockframe();
    if (framebase != nullptr) {
        uint8_t scratch[VIEWCOLUMNLIMIT];
        uint8_t* origin = framebase + rowoffsets[viewtop] + viewleft;
        for (int32_t y = mirrortop; y <= mirrorbottom; y++) {
            if (y < 0 || y >= viewheight) continue;
            uint8_t* row = origin + (rowoffsets[viewtop + y] - rowoffsets[viewtop]);
            std::memcpy(scratch, row, viewwidth);
            // Reading from the copy keeps written pixels from being read again. Starting at 1 or
            // more matters, because column 0 would land at row[viewwidth], past the view.
            for (int32_t c = mirrorleft + 1; c <= mirrorright; c++) row[viewwidth - c] = scratch[c];
            row[viewwidth - 1 - mirrorright] = scratch[mirrorright];
            callgameservice();
        }
    }
    unlockframe();
}
