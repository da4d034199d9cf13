// The two voxel models of the default data: the player (voxel000, drawn for tile 120) and the
// monster (voxel001, drawn for tile 110).
#pragma once

#include <cstdint>
#include <vector>

// The bytes of "voxel000.dmq" and "voxel001.dmq": three detail levels and the palette.
// Empty when a level cannot be encoded.
std::vector<uint8_t> playervoxelfile(const uint8_t* palette);
std::vector<uint8_t> monstervoxelfile(const uint8_t* palette);
