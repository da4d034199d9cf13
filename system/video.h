// The display state and the switch between video modes.
#pragma once

#include <cstdint>

#include "system/colours.h"
#include "system/frame.h"
#include "system/modelist.h"

constexpr int APPTITLELIMIT = 64;

extern int32_t modewidth, modeheight;  // size of the current mode in pixels
extern int32_t modedepth;       // 8: the palettised frame; above 8: an OpenGL context; 0: no mode
extern int32_t modefullscreen;  // current mode is full-screen; game.cfg sets it for the first mode
extern int32_t pagecount;       // video pages: 1 for the 8-bit outputs, 2 for OpenGL
extern bool forcemodeset;       // the next changevideomode runs even for the current mode
extern char apptitle[APPTITLELIMIT];  // caption of the window and of error boxes
extern int32_t desktopwidth, desktopheight, desktopdepth;  // the desktop's mode
extern int32_t glusecds;        // full-screen OpenGL changes the desktop mode instead
extern bool fullscreenavailable;// the display offers full-screen modes
extern bool gamewindowopengl;   // the game window was made for an OpenGL context

// Switches the display to the mode; 0, or -1 with no half-built output left.
int changevideomode(int32_t width, int32_t height, int32_t depth, int32_t fullscreen);
// Sets apptitle (cut to fit) and the window's caption.
void setapptitle(const char* title);
// Reads the desktop's size and depth.
void readdesktopmode();
