// The 8-bit frame: its lock, its row table and its hand-over to the presentation.
#include "system/frame.h"

#include <cstring>
#include <new>

#include "console/osd.h"
#include "render/classic/pixelbatch.h"
#include "system/colours.h"
#include "system/present.h"
#include "system/system.h"
#include "system/video.h"
#include "world/palette.h"

// The 8-bit renderer draws into framememory through framebase, which lockframe sets and the
// outermost unlockframe clears; showframe then passes the finished pixels to the presentation. In
// modes deeper than 8 bits there is no pixel buffer to lock: the lock calls only clear framebase
// and showframe swaps the OpenGL window. While drawingtotile is set, framebase belongs to the
// tile, so none of these functions changes it.
uint8_t* framebase = nullptr;
int32_t framepitch = 0;
int32_t framebytes = 0;
int32_t rowoffsets[MODEHEIGHTLIMIT + 1];
int32_t lockdepth = 0;
bool rowsdirty = true;
bool drawingtotile = false;
uint8_t* framememory = nullptr;
int32_t outputpitch = 0;

bool createframeoutput(int32_t width, int32_t height, int32_t pitch) {
    // Releasing the old output first lets a mode change call this again without leaking; every
    // failure leaves no output behind.
    destroyframeoutput();
    framememory = new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * height]();
    if (!framememory) return false;
    if (!createpresentation(width, height)) {
        destroyframeoutput();
        return false;
    }
    setpalettewords(0, 256, &displaypalette[0].red, sizeof displaypalette[0]);
    outputpitch = pitch;
    return true;
}

void destroyframeoutput() {
    destroypresentation();
    delete[] framememory;
    framememory = nullptr;
    outputpitch = 0;
    if (!drawingtotile) framebase = nullptr;
    lockdepth = 0;
}

void lockframe() {
    if (modedepth > 8) {
        if (!drawingtotile) {
            framebase = nullptr;
            framepitch = 0;
            framebytes = 0;
            rowsdirty = false;
        }
        return;
    }
    // Only the outermost lock sets up the frame; nested ones just count.
    if (lockdepth++ > 0) return;
    if (drawingtotile || !framememory) return;
    framebase = framememory;
    // The pitch and row table are refreshed only while rowsdirty is set, so code that changes
    // outputpitch or modeheight has to set it.
    if (rowsdirty) {
        framepitch = outputpitch;
        framebytes = outputpitch * modeheight;
        setframepitch(outputpitch);
        // The loop includes modeheight itself: with a pitch of 320 and 200 rows, entry 200 holds
        // 64000, the end of the frame.
        for (int32_t row = 0; row <= modeheight; row++) rowoffsets[row] = row * outputpitch;
        rowsdirty = false;
    }
}

void unlockframe() {
    if (modedepth > 8) {
        if (!drawingtotile) framebase = nullptr;
        return;
    }
    if (!framememory) {
        // Without an output the caller owns framebase; only the count is kept.
        if (lockdepth > 0) lockdepth--;
        return;
    }
    // Nothing is locked for drawing here, so the count is left as it is.
    if (!framebase) return;
    if (lockdepth > 1) {
        lockdepth--;
        return;
    }
    if (!drawingtotile) framebase = nullptr;
    lockdepth = 0;
}

void showframe() {
    if (modedepth > 8) {
        if (gamewindow) SDL_GL_SwapWindow(gamewindow);
        return;
    }
    if (drawingtotile) return;
    if (lockdepth > 0) {
        OSD_PrintText("Frame still locked %d times when showframe() called.\n", lockdepth);
        while (lockdepth > 0) {
            int32_t before = lockdepth;
            unlockframe();
            // unlockframe leaves the count alone when framebase is null; without this the loop
            // would never end.
            if (lockdepth == before) lockdepth = 0;
        }
    }
    if (!framememory || !gamewindow) return;
    presentframe(framememory, outputpitch, modewidth, modeheight);
}
