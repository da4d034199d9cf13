// The two voxel models of the default data: the player (voxel000, drawn for tile 120) and the
// monster (voxel001, drawn for tile 110).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/builder/voxelbuilder.h"

// The finest level of each model.
VoxelGrid playervoxelgrid();
VoxelGrid monstervoxelgrid();

// The bytes of a voxel file: the grid and two halvings as three detail levels, then the
// palette. Empty when a level cannot be encoded.
std::vector<uint8_t> voxelfilefromgrid(VoxelGrid grid, const uint8_t* palette);
