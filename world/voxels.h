// Voxel models: up to five detail levels per model, loaded whole into the cache.
#pragma once

#include "world/tiles.h"
#include "world/voxelformat.h"

#include <cstdint>

constexpr int VOXELMODELLIMIT = 512;  // voxel slots
constexpr uint8_t VOXELLOCK = 200;    // never evicted

extern uint8_t* voxellevels[VOXELMODELLIMIT][VOXELLEVELLIMIT];     // level bytes in the cache, or null
extern int32_t voxellevelbytes[VOXELMODELLIMIT][VOXELLEVELLIMIT];  // their lengths
extern uint8_t voxellocks[VOXELMODELLIMIT][VOXELLEVELLIMIT];       // cache lock bytes
extern int32_t tilevoxel[TILELIMIT];  // voxel model drawn for a tile, or -1
extern int32_t voxelcount;            // slots in use, shared by the game and the definitions

// Clears every level pointer, sets every lock to VOXELLOCK and maps every tile to no voxel.
void resetvoxels();

// Loads a voxel file into a slot: its levels, each checked whole before the slot changes. A
// slot outside 0..VOXELMODELLIMIT-1, a missing file or a damaged level gives -1 and leaves the
// slot as it was.
int loadvoxel(int slot, const char* name);
