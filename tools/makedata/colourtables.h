// Shade and blend tables of "palette.dat", computed through the engine's nearest-colour search
// (the base palette must already be in `basepalette` with its colour grid built).
#pragma once

#include <cstdint>

constexpr int SHADELEVELS = 32;

// SHADELEVELS × 256 bytes: shade 0 is every colour itself, each further level a step closer
// to black. Colour 255 stays 255 at every level.
void buildshadetable(uint8_t* lookup);

// 256 × 256 bytes: entry a × 256 + b is two parts of colour a and one of colour b, so the
// renderer's normal order (frame × 256 + new) lets a third of a translucent surface through
// and the reverse order two thirds.
void buildblendtable(uint8_t* blend);

// False when a table maps a colour other than 255 onto the transparent colour 255.
bool tableskeepopaque(const uint8_t* lookup, const uint8_t* blend);
