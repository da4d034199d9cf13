// Screen, view window and projection factors.
#include "render/classic/view.h"

#include "geometry/fixedpoint.h"
#include "render/classic/frame.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/projection.h"
#include "render/polygon/texturecache.h"
#include "system/frame.h"
#include "system/modelist.h"
#include "system/video.h"
#include "world/palette.h"

int32_t screenwidth, screenheight;
int32_t viewleft, viewtop, viewright, viewbottom;
int32_t viewwidth, viewheight;
int32_t halfviewwidth;
int32_t viewwidthinverse;
int32_t clipleft, cliptop, clipright, clipbottom;
int32_t viewrange, viewrangeinverse;
int32_t viewaspect, viewaspectinverse;
int32_t projyscale, depthscale;
int16_t screencliptop[VIEWCOLUMNLIMIT];
int16_t screenclipbottom[VIEWCOLUMNLIMIT];
int32_t rendermode;
bool gamemodeset;
float viewroll;

namespace {

// 2^32 / value in 32 bits (wrapping for 1); a zero or negative factor counts as 1, since every
// projection divides by it.
int32_t inverse32(int32_t value) {
    if (value < 1) value = 1;
    return static_cast<int32_t>(static_cast<uint32_t>((int64_t{1} << 32) / value));
}

}  // namespace

void setviewaspect(int32_t range, int32_t aspect) {
    viewrange = range;
    viewrangeinverse = inverse32(range);
    viewaspect = aspect;
    viewaspectinverse = inverse32(aspect);
    projyscale = static_cast<int32_t>(static_cast<int64_t>(viewwidth) * aspect / 320);
    depthscale = viewwidth > 0
                     ? static_cast<int32_t>(static_cast<int64_t>(viewaspectinverse) * 320 / viewwidth)
                     : 0;
}

void setviewwindow(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The per-column and per-row arrays bound the window (a tile target may be larger than the
    // screen); an inverted window keeps one column and row.
    constexpr int32_t lastcolumn = VIEWCOLUMNLIMIT - 1, lastrow = VIEWROWLIMIT - 1;
    left = left < 0 ? 0 : (left > lastcolumn ? lastcolumn : left);
    top = top < 0 ? 0 : (top > lastrow ? lastrow : top);
    right = right < left ? left : (right > lastcolumn ? lastcolumn : right);
    bottom = bottom < top ? top : (bottom > lastrow ? lastrow : bottom);
    viewleft = left;
    viewtop = top;
    viewright = right;
    viewbottom = bottom;
    viewwidth = right - left + 1;
    viewheight = bottom - top + 1;
    halfviewwidth = viewwidth >> 1;
    viewwidthinverse = inverse32(viewwidth);
    clipleft = left << 12;
    cliptop = top << 12;
    clipright = (right + 1) * 4096;
    clipbottom = (bottom + 1) * 4096;
    const int64_t dividend = int64_t{screenheight} * 320 * 65536;
    setviewaspect(65536, screenwidth > 0
                             ? static_cast<int32_t>(dividend / (int64_t{screenwidth} * 200))
                             : 65536);
    const int32_t columns = screenwidth > right + 1 ? screenwidth : right + 1;
    for (int32_t x = 0; x < columns; x++) {
        const bool inside = x >= left && x <= right;
        screencliptop[x] = static_cast<int16_t>(inside ? top : 1);
        screenclipbottom[x] = static_cast<int16_t>(inside ? bottom + 1 : 0);
    }
}

int setscreensize(int32_t width, int32_t height) {
    if (width < 1 || height < 1 || width > VIEWCOLUMNLIMIT || height > VIEWROWLIMIT) return -1;
    screenwidth = width;
    screenheight = height;
    allocateprojection(height);
    setframepitch(framepitch);
    for (int32_t i = 0; i <= height; i++) rowoffsets[i] = i * framepitch;
    setviewwindow(0, 0, width - 1, height - 1);
    return 0;
}

int setgraphicsmode(uint8_t fullscreen, int32_t width, int32_t height, int32_t depth) {
    if (gamemodeset && !forcemodeset && fullscreen == modefullscreen && width == modewidth &&
        height == modeheight && depth == modedepth) {
        return 0;
    }
    if (matchvideomode(&width, &height, depth, fullscreen) < 0) return -1;
    const int32_t previousdepth = modedepth;
    if (changevideomode(width, height, depth, fullscreen) < 0) return -1;
    if (depth > 8) {
        rendermode = 3;
    } else if (depth == 8 && previousdepth > 8) {
        rendermode = 0;
    }
    // The system layer settles the new frame's pitch at its first lock.
    lockframe();
    const int sized = setscreensize(width, height);
    unlockframe();
    if (sized < 0) return -1;
    if (rendermode == 3) resettexturecache();
    clearscreen(0);
    setbrightnesslevel(brightnesslevel, basepalette, 0);
    gamemodeset = true;
    return 0;
}

int setrendermode(int32_t mode) {
    // Before the first mode (depth 0) the mode is taken as 8-bit: the first mode switch itself
    // selects 3 for a true-colour depth, and would otherwise never leave 3 for an 8-bit one.
    if (modedepth == 8 || modedepth == 0) {
        rendermode = mode < 0 ? 0 : (mode > 2 ? 2 : mode);
    } else {
        rendermode = 3;
    }
    return 0;
}

int32_t getrendermode() { return rendermode; }

void setviewroll(int32_t angle) { viewroll = angle == 0 ? 0.0f : angle * 0.0030679617f; }
