// The status bar: its picture and the texts drawn over it with the status font tile.
#pragma once

#include <cstdint>

// Draws the status bar picture with its side fills, then the viewed player's texts.
void drawstatusbar();
// Redraws player p's status texts when p is the viewed player and the status bar shows.
void drawstatuspanel(int p);
// Draws `text` in 8 x 8 cells from (x, y) with the glyph sheet `tile` (16 x 16 glyphs).
void drawstatustext(int32_t x, int32_t y, const char* text, int16_t tile);
// Redraws player p's health field, "YOU STINK!" once he is dead, when he is viewed and the bar shows.
void drawhealthfield(int p);
// Redraws player p's ammunition field of kind 0 (B), 1 (M) or 2 (G) when he is viewed and the
// bar shows.
void drawammofield(int p, int kind);
// Redraws player p's flight time field when the number shown changes.
void updateflightfield(int p);
// The flight field's number: seconds of flight left, 0..1000 (1000 shows as "BIG").
int32_t flightseconds(int p);
