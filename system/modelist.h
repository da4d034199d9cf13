// The list of video modes and the choice of a mode.
#pragma once

#include <cstdint>

constexpr int MODELISTLIMIT = 256;        // further candidates are dropped
constexpr int DEFAULTMODECOUNT = 12;
constexpr int32_t MODEWIDTHLIMIT = 1600;  // widest mode the renderers' column arrays take
constexpr int32_t MODEHEIGHTLIMIT = 1200; // tallest mode the renderers' row arrays take
constexpr int32_t ANYWINDOWSIZE = 0x7FFFFFFF;  // matchvideomode: any windowed size is allowed

struct VideoModeRec {
    int32_t width;
    int32_t height;
    uint8_t depth;       // bits per pixel
    uint8_t fullscreen;  // 0 or 1
};

// Fallback full-screen modes and the source of windowed modes, largest first.
extern const VideoModeRec defaultmodes[DEFAULTMODECOUNT];
extern VideoModeRec modelist[MODELISTLIMIT];
extern int32_t modecount;     // entries in modelist
extern bool modelistvalid;    // buildmodelist returns at once while set

// Fills the mode list once from the display's modes and the default table; returns the count.
int32_t buildmodelist();
// Appends a mode and logs it; false when the list is full.
bool addvideomode(int32_t width, int32_t height, int32_t depth, bool fullscreen);
// Chooses a mode of `depth` and `fullscreen` near *width x *height (clamped to 320..1600 x
// 200..1200, width rounded down to a multiple of 8); may rewrite the size. Returns the list
// index, ANYWINDOWSIZE for a windowed size not listed, or -1 when no full-screen mode fits.
int32_t matchvideomode(int32_t* width, int32_t* height, int32_t depth, int32_t fullscreen);
