// The small built-in font of the start-up window, which opens before any game data is read.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int STARTUPGLYPHCOUNT = 64;  // characters " " .. "_"; small letters show as capitals
constexpr int STARTUPGLYPHWIDTH = 3;
constexpr int STARTUPGLYPHHEIGHT = 5;

// Bit 14 - (row * 3 + column) is set where a glyph has ink.
extern const uint16_t startupfont[STARTUPGLYPHCOUNT];

// Draws `text` at (x, y) on an RGB surface, each font pixel `scale` pixels square, `advance`
// pixels per character; stops at `maxcharacters`.
void drawstartuptext(SDL_Surface* surface, int x, int y, const char* text, int scale, int advance,
                     int maxcharacters, Uint32 colour);
// The width in pixels that drawstartuptext gives `text`.
int startuptextwidth(const char* text, int advance);
