// Sprites drawn as the model frames their tiles are bound to (OpenGL).
#pragma once

#include <cstdint>
#include <vector>

#include "world/records.h"

extern std::vector<float> modelvertices;  // 3 floats per vertex of the frame being drawn, grown to modelvertexlimit

// Draws the sprite as its tile's model frame, animated by the scene time, in the eye space of
// the world's polygons. The caller has set the surface state (shade) and the sector's fog.
void drawmodelsprite(const SpriteRec& sprite, int32_t tile);
