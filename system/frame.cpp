// The 8-bit frame: its lock, its row table and its presentation through the palette.
#include "system/frame.h"

#include <cstring>
#include <new>

#include "console/osd.h"
#include "render/classic/pixelbatch.h"
#include "system/colours.h"
#include "system/system.h"
#include "system/video.h"
#include "world/palette.h"

uint8_t* framebase = nullptr;
int32_t framepitch = 0;
int32_t framebytes = 0;
int32_t rowoffsets[MODEHEIGHTLIMIT + 1];
int32_t lockdepth = 0;
bool rowsdirty = true;
bool drawingtotile = false;
uint8_t* framememory = nullptr;
int32_t outputpitch = 0;
SDL_Surface* framesurface = nullptr;

bool createframeoutput(int32_t width, int32_t height, int32_t pitch) {
    destroyframeoutput();
    framememory = new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * height]();
    if (!framememory) return false;
    framesurface = SDL_CreateRGBSurfaceWithFormatFrom(framememory, width, height, 8, pitch,
                                                      SDL_PIXELFORMAT_INDEX8);
    if (!framesurface) {
        destroyframeoutput();
        return false;
    }
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++)
        colours[i] = {displaypalette[i].red, displaypalette[i].green, displaypalette[i].blue, 255};
    if (SDL_SetPaletteColors(framesurface->format->palette, colours, 0, 256) != 0) {
        destroyframeoutput();
        return false;
    }
    outputpitch = pitch;
    return true;
}

void destroyframeoutput() {
    if (framesurface) SDL_FreeSurface(framesurface);
    framesurface = nullptr;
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
    if (lockdepth++ > 0) return;
    if (drawingtotile || !framememory) return;
    framebase = framememory;
    if (rowsdirty) {
        framepitch = outputpitch;
        framebytes = outputpitch * modeheight;
        setframepitch(outputpitch);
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
            if (lockdepth == before) lockdepth = 0;
        }
    }
    if (!framesurface || !gamewindow) return;
    SDL_Surface* target = SDL_GetWindowSurface(gamewindow);
    if (!target) {
        OSD_PrintText("Failed locking window surface: %s\n", SDL_GetError());
        return;
    }
    // A full-screen display may have taken the nearest size it has; the frame then fills it.
    bool samesize = target->w == framesurface->w && target->h == framesurface->h;
    int copied = samesize ? SDL_BlitSurface(framesurface, nullptr, target, nullptr)
                          : SDL_BlitScaled(framesurface, nullptr, target, nullptr);
    if (copied != 0) {
        OSD_PrintText("Failed copying the frame to the window surface: %s\n", SDL_GetError());
        return;
    }
    if (SDL_UpdateWindowSurface(gamewindow) != 0)
        OSD_PrintText("SDL_UpdateWindowSurface(): %s\n", SDL_GetError());
}
