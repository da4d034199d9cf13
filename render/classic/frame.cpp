// Clearing and the end of a frame.
#include "render/classic/frame.h"

#include <GL/gl.h>

#include <cstring>

#include "console/osd.h"
#include "render/classic/permanenttiles.h"
#include "render/classic/rotatetile.h"
#include "world/engine.h"
#include "render/classic/view.h"
#include "render/polygon/glview.h"
#include "resources/cache.h"
#include "system/frame.h"
#include "system/timer.h"
#include "world/palette.h"

// Fills the frame or the view window with one palette colour, and finishes each frame. The clears
// branch on the render mode: mode 3 clears through OpenGL, the others write bytes under the frame
// lock, where a null framebase skips the fill. In those other modes clearscreen goes on into
// flipframe, which draws permanent tiles and the overlay before showframe, then reuses the lock to
// draw and age the tiles for the next page.
int32_t framecount;
bool frameflipped;

namespace {

int32_t lastagingtick;  // tickcount at the last cache aging

void clearopengl(int32_t colour) {
    const PaletteEntryRec& rgb = displaypalette[colour & 255];
    glViewport(0, 0, screenwidth, screenheight);
    invalidateglview();
    glClearColor(rgb.red / 255.0f, rgb.green / 255.0f, rgb.blue / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Counts down the pages each waiting entry still has to reach and drops finished ones from
// the head.
void agepermanenttiles() {
    for (int32_t i = permanenthead; i != permanenttail; i = (i + 1) % PERMANENTTILELIMIT) {
        PermanentTileRec& entry = permanenttiles[i];
        // Only the low seven bits count pages; testing them before the decrement keeps a zero
        // count from borrowing out of bit 7.
        if ((entry.pagesleft & 127) != 0) entry.pagesleft--;
        // An entry that finishes behind an unfinished head stays queued until the head reaches it.
        if ((entry.pagesleft & 127) == 0 && i == permanenthead) {
            permanenthead = (permanenthead + 1) % PERMANENTTILELIMIT;
        }
    }
}

}  // namespace

void clearscreen(int32_t colour) {
    if (!gamemodeset) return;
    if (rendermode == 3) {
        clearopengl(colour);
        return;
    }
    lockframe();
    if (framebase != nullptr) std::memset(framebase, colour & 255, framebytes);
    unlockframe();
    flipframe();
    callgameservice();
}

void clearviewwindow(int32_t colour) {
    if (!gamemodeset) return;
    if (rendermode == 3) {
        clearopengl(colour);
        return;
    }
    lockframe();
    if (framebase != nullptr) {
        for (int32_t y = viewtop; y <= viewbottom; y++) {
            std::memset(framebase + rowoffsets[y] + viewleft, colour & 255, viewwidth);
        }
    }
    unlockframe();
    callgameservice();
}

void flipframe() {
    if (gamemodeset) {
        drawpermanenttiles();
        OSD_DrawOverlay();
        showframe();
        lockframe();
        drawpermanenttilesnextpage();
        agepermanenttiles();
        unlockframe();
    }
    callgameservice();
    // With the last aging at tick 100, tick 107 waits and 108 ages; the second test covers a
    // tickcount that has gone back.
    if (tickcount - lastagingtick >= 8 || tickcount < lastagingtick) {
        lastagingtick = tickcount;
        decaycachelocks();
    }
    frameflipped = true;
    framecount++;
}
