// Drawing one sprite copy of the masked pass, by its kind.
#pragma once

#include <cstdint>

#include "world/records.h"

// Draws the sprite copy sortedsprites[index] at spritedepth[index].
void drawscenesprite(int32_t index);

// The kinds, with the tile already animated and the surface's palette and shade set.
void drawfacesprite(const SpriteRec& sprite, int32_t tile, int32_t depth, int32_t screenx);
void drawwallsprite(const SpriteRec& sprite, int32_t tile, int32_t depth);
void drawfloorsprite(const SpriteRec& sprite, int32_t tile, int32_t depth);

// The surface's blend for a sprite: translucent with bit 1, in reverse order with bit 9.
enum class MaskedBlend;
MaskedBlend spriteblend(const SpriteRec& sprite);
