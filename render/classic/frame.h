// Clearing and the end of a frame: permanent tiles, the console overlay and the presentation.
#pragma once

#include <cstdint>

extern int32_t framecount;  // frames presented
extern bool frameflipped;   // nothing has been drawn over the last presented frame

// Fills the whole frame with a colour and presents it.
void clearscreen(int32_t colour);
// Fills the view window with a colour.
void clearviewwindow(int32_t colour);
// Ends a frame: permanent tiles, console overlay, showframe, then input sampling, cache aging
// at most once per 8 ticks and the frame count.
void flipframe();
