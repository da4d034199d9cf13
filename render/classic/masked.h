// The masked pass: sprites and masked walls drawn back to front over the finished scene.
#pragma once

#include <cstdint>

#include "render/classic/scene.h"

// Per item of the pass, indexed like scenesprites.
extern SpriteRec* sortedsprites[SCENESPRITELIMIT];  // the copies in the order of drawing
extern int32_t spritedepth[SCENESPRITELIMIT];       // camera-space depth of the position
extern int32_t spritescreenx[SCENESPRITELIMIT];     // view column x 256 of a face sprite
extern int32_t sortedcount;                          // items of the current pass

// Sorts and draws every scene sprite and masked wall.
void drawmasked();
// True when the sprite's position is on the camera's side of the wall's line, or on it.
bool spriteinfront(int32_t wall, const SpriteRec& sprite);
// Draws one masked wall, by its index into maskedwalls.
void drawmaskedwall(int32_t index);
// Camera-space depth and lateral of a point, as the sector scan computes them.
int32_t cameradepth(int32_t x, int32_t y);
int32_t cameralateral(int32_t x, int32_t y);
