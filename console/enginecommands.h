// The engine's console commands and variables that the system layer registers at process entry,
// before the game starts: render mode, build information, OpenGL information and the switches
// of screenshots, voxels and full-screen OpenGL.
#pragma once

#include <cstdint>

extern int32_t screencaptureformat;  // screenshot file format: 0 TGA, 2 PNG, anything else PCX

// Registers "setrendermode", "dumptorvexinfo", "screencaptureformat", "novoxmips", "usevoxels",
// "glinfo" and "glusecds", in that order.
void registersystemconsolesymbols();
