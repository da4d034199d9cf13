// The list of video modes and the choice of a mode.
#include "system/modelist.h"

#include <SDL.h>

#include <cstdlib>

#include "system/startup.h"
#include "system/video.h"

// Collects the video modes that can be offered and picks one near a request. matchvideomode calls
// buildmodelist, which fills modelist through addvideomode from the display's modes and this
// table, and returns at once while modelistvalid is set. A change of desktop size, desktop depth
// or fullscreenavailable therefore shows up only after that flag is cleared. Mode numbers are
// indices into modelist, so a rebuild can change what they mean.
const VideoModeRec defaultmodes[DEFAULTMODECOUNT] = {
    {1280, 1024, 0, 0}, {1280, 960, 0, 0}, {1152, 864, 0, 0}, {1024, 768, 0, 0},
    {800, 600, 0, 0},   {640, 480, 0, 0},  {640, 400, 0, 0},  {512, 384, 0, 0},
    {480, 360, 0, 0},   {400, 300, 0, 0},  {320, 240, 0, 0},  {320, 200, 0, 0},
};

VideoModeRec modelist[MODELISTLIMIT];
int32_t modecount = 0;
bool modelistvalid = false;

bool addvideomode(int32_t width, int32_t height, int32_t depth, bool fullscreen) {
    if (modecount >= MODELISTLIMIT) return false;
    // A mode already listed counts as success. Repeats are normal: a display lists one size at
    // several refresh rates, and the default table overlaps the display's sizes.
    for (int32_t i = 0; i < modecount; i++) {
        const VideoModeRec& mode = modelist[i];
        if (mode.width == width && mode.height == height && mode.depth == depth &&
            mode.fullscreen == (fullscreen ? 1 : 0))
            return true;
    }
    modelist[modecount++] = {width, height, static_cast<uint8_t>(depth), static_cast<uint8_t>(fullscreen)};
    reportmessage("Adding mode %dx%d (%d-bit %s)\n", width, height, depth,
                  fullscreen ? "fullscreen" : "windowed");
    return true;
}

// The display's own modes, each offered at every candidate depth: the 8-bit outputs are drawn in
// memory and converted, so any size the display has can show them. False when it cannot list them.
static bool adddisplaymodes(const int32_t* depths, int depthcount) {
    int count = SDL_GetNumDisplayModes(0);
    if (count < 1) return false;
    for (int index = 0; index < count; index++) {
        SDL_DisplayMode mode;
        // Modes added before a failure stay listed; buildmodelist then adds the default table, and
        // repeats are dropped.
        if (SDL_GetDisplayMode(0, index, &mode) != 0) return false;
        if (mode.w >= MODEWIDTHLIMIT || mode.h >= MODEHEIGHTLIMIT) continue;
        for (int d = 0; d < depthcount; d++) addvideomode(mode.w, mode.h, depths[d], true);
    }
    return true;
}

int32_t buildmodelist() {
    if (modelistvalid) return modecount;
    modecount = 0;
    int32_t depths[2] = {8, desktopdepth};
    // A desktop of 8 bits or fewer adds no second depth.
    int depthcount = desktopdepth > 8 ? 2 : 1;
    if (fullscreenavailable && !adddisplaymodes(depths, depthcount)) {
        reportmessage("Unable to enumerate fullscreen modes. Using default list.\n");
        for (int d = 0; d < depthcount; d++)
            for (const VideoModeRec& mode : defaultmodes) addvideomode(mode.width, mode.height, depths[d], true);
    }
    // An 8-bit frame goes full screen on the desktop as it is, scaled: every size that fits a
    // window fits there too.
    if (fullscreenavailable)
        for (const VideoModeRec& mode : defaultmodes)
            if (mode.width < desktopwidth - 1 && mode.height < desktopheight - 1)
                addvideomode(mode.width, mode.height, 8, true);
    // On a 1280x1024 desktop the largest windowed entry is 1152x864, since both 1280-wide sizes
    // fail the width test.
    for (int d = 0; d < depthcount; d++)
        for (const VideoModeRec& mode : defaultmodes)
            if (mode.width < desktopwidth - 1 && mode.height < desktopheight - 1)
                addvideomode(mode.width, mode.height, depths[d], false);
    modelistvalid = true;
    return modecount;
}

int32_t matchvideomode(int32_t* width, int32_t* height, int32_t depth, int32_t fullscreen) {
    buildmodelist();
    int32_t wantwidth = *width < 320 ? 320 : *width > MODEWIDTHLIMIT ? MODEWIDTHLIMIT : *width;
    int32_t wantheight = *height < 200 ? 200 : *height > MODEHEIGHTLIMIT ? MODEHEIGHTLIMIT : *height;
    // Clears the low three bits: 1366 becomes 1360. The minimum of 320 is already a multiple of 8.
    wantwidth &= ~7;
    *width = wantwidth;
    *height = wantheight;

    uint8_t wantfullscreen = fullscreen ? 1 : 0;
    int32_t best = -1;
    // Larger than the differences that sizes within the limits can have, so the first mode of the
    // right kind is accepted.
    int32_t bestdx = 9999, bestdy = 9999;
    bool exact = false;
    for (int32_t i = 0; i < modecount; i++) {
        const VideoModeRec& mode = modelist[i];
        if (mode.depth != depth || mode.fullscreen != wantfullscreen) continue;
        if (mode.width == wantwidth && mode.height == wantheight) {
            best = i;
            exact = true;
            break;
        }
        int32_t dx = std::abs(mode.width - wantwidth);
        int32_t dy = std::abs(mode.height - wantheight);
        // Neither side may get worse, and a tie goes to the later entry. For a request of
        // 1024x700, 1152x864 (off by 128 and 164) gives way to 1024x768 (0 and 68), and 800x600
        // (224 and 100) is then refused.
        if (dx <= bestdx && dy <= bestdy) {
            best = i;
            bestdx = dx;
            bestdy = dy;
        }
    }
    // The clamped and rounded request stands as the window's size, even if a listed mode came
    // close.
    if (!wantfullscreen && !exact) return ANYWINDOWSIZE;
    if (best < 0) return -1;
    *width = modelist[best].width;
    *height = modelist[best].height;
    return best;
}
