// Voxel model files: up to five detail levels, each an int32 byte count and that many bytes, then a
// 768-byte palette; and the layout of one level's bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

constexpr int VOXELLEVELLIMIT = 5;         // detail levels 0 (finest) .. 4
constexpr int VOXELPALETTEBYTES = 768;     // stored at the end of the file, not used
constexpr int VOXELLEVELHEADERBYTES = 24;  // xsize, ysize, zsize, xpivot, ypivot, zpivot

struct VoxelLevelHeader {
    int32_t xsize, ysize, zsize;     // columns along x and y, height in voxels
    int32_t xpivot, ypivot, zpivot;  // in 1/256 voxel; z grows downward
};

VoxelLevelHeader readvoxelheader(const uint8_t* level);

// Start of the slab group of column row x (0..xsize; entry xsize is the end of the last group),
// counted from the level's first byte.
int64_t voxelgroupstart(const uint8_t* level, int x);

// Start of column (x, y) (y = 0..ysize; y = ysize is the end of column y - 1) within x's group.
int32_t voxelcolumnstart(const uint8_t* level, const VoxelLevelHeader& header, int x, int y);

// Whether a level of `length` bytes is structurally sound: tables inside the bytes, groups and
// columns in order, and every slab wholly inside its column. Drawing trusts only checked levels.
bool checkvoxellevel(const uint8_t* level, int64_t length);

// A vertical run of voxels: ztop is its first voxel from the top; faces as exposed-face bits
// (1 -x, 2 +x, 4 -y, 8 +y, 16 top, 32 bottom); colours top first.
struct VoxelSlab {
    uint8_t ztop;
    uint8_t faces;
    std::vector<uint8_t> colours;  // at most 255
};

struct VoxelModelLevel {
    VoxelLevelHeader header;
    std::vector<std::vector<VoxelSlab>> columns;  // column (x, y) at x × ysize + y
};

// The bytes of one level; empty when a slab group does not fit the int16 column offsets.
std::vector<uint8_t> encodevoxellevel(const VoxelModelLevel& model);

// The bytes of a voxel file from encoded levels (at most VOXELLEVELLIMIT) and a palette.
std::vector<uint8_t> encodevoxelfile(std::span<const std::vector<uint8_t>> levels,
                                     const uint8_t* palette);
