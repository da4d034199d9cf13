// The video mode the settings ask for, with a working fall-back that says which setting failed.
#pragma once

#include <cstdint>

// Whether "bpp" names a depth the game can show: 8 (the palettised frame) or a true-colour
// depth for OpenGL (15, 16, 24, 32).
bool supporteddepth(int32_t depth);
// Sets the mode of the settings ("fullscreen", "bpp") at width x height, or at the size
// "-width" and "-height" gave. A depth that is not
// supported or cannot be set falls back to 8 bits, a full screen that cannot be had to a
// window, each with a message naming the setting. 0, or -1 when not even an 8-bit window works.
int setsettingsmode(int32_t width, int32_t height);
