// 2D tiles on the screen: placed at a sub-pixel position, scaled, rotated, clipped to a
// rectangle and to the view's column limits; permanent ones are redrawn into every video page.
#pragma once

#include <cstdint>

// Flags of rotatetile.
constexpr uint8_t ROTATE_TRANSLUCENT = 1;
constexpr uint8_t ROTATE_VIRTUALSCREEN = 2;  // position and zoom on a 320 x 200 screen
constexpr uint8_t ROTATE_MIRRORY = 4;
constexpr uint8_t ROTATE_IGNORELIMITS = 8;   // ignore screencliptop/screenclipbottom
constexpr uint8_t ROTATE_TOPLEFT = 16;       // the position is the top-left corner
constexpr uint8_t ROTATE_REVERSEBLEND = 32;
constexpr uint8_t ROTATE_OPAQUE = 64;        // texel 255 is drawn as a colour
constexpr uint8_t ROTATE_PERMANENT = 128;

// Which loop drew the last tile: vertical strips for upright tiles, rows otherwise.
enum class TilePath { none, columns, rows, translucent };
extern TilePath lasttilepath;  // for the tests and the benchmark

// Draws a tile (x, y and zoom in 16.16; zoom 65536 is one texel per pixel) clipped to the
// inclusive screen rectangle left..right, top..bottom.
void rotatetile(int32_t x, int32_t y, int32_t zoom, int16_t angle, int16_t tile, int8_t shade,
                uint8_t palette, uint8_t flags, int32_t left, int32_t top, int32_t right,
                int32_t bottom);
// Draws the waiting permanent tiles that the current page has still to receive (flipframe).
void drawpermanenttiles();
// Draws again, into the page that follows the one just presented, the waiting tiles that were
// queued over an untouched frame and still have two or more pages to reach (flipframe).
void drawpermanenttilesnextpage();
