// Voxel models drawn in the masked pass: columns of slabs, farthest columns first.
#pragma once

#include <cstdint>

#include "world/records.h"

extern int32_t usevoxels;  // 0 draws sprites that have a voxel model as flat sprites
extern int32_t novoxmips;  // 1 always draws the most detailed level

// The voxel model of a voxel sprite's tile: the tile's model, else the slot of the same
// number; -1 when there is none.
int32_t voxelmodelof(int32_t tile);
// Draws a sprite copy as the voxel model at camera-space depth `depth`.
void drawvoxelsprite(const SpriteRec& sprite, int32_t tile, int32_t model, int32_t depth);
