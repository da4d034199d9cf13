// The 8-bit frame: its lock, its row table and its presentation.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "system/modelist.h"

extern uint8_t* framebase;   // first byte of the locked frame; null while unlocked
extern int32_t framepitch;   // bytes from one row to the next
extern int32_t framebytes;   // framepitch * modeheight
extern int32_t rowoffsets[MODEHEIGHTLIMIT + 1];  // entry i holds i * framepitch
extern int32_t lockdepth;    // nesting of lockframe
extern bool rowsdirty;       // the next lockframe rebuilds rowoffsets
extern bool drawingtotile;   // the renderer draws into a tile: the lock leaves framebase alone
extern uint8_t* framememory; // the 8-bit output's pixels, null without an 8-bit output
extern int32_t outputpitch;  // bytes per row of framememory

// Makes framebase valid; nests. Without an 8-bit output (before the first mode, in tests and
// benchmarks) framebase, framepitch and rowoffsets stay as the caller set them.
void lockframe();
// Undoes one lockframe.
void unlockframe();
// Presents the finished frame; warns about and releases a lock still held.
void showframe();

// Creates the 8-bit output's pixels with `pitch` bytes per row, cleared, its presentation in
// the game window and its colours from the display palette; false on failure.
bool createframeoutput(int32_t width, int32_t height, int32_t pitch);
void destroyframeoutput();
