// Voxel models from a dense grid of colours: slab lists with exposed faces, and coarser levels.
#pragma once

#include <cstdint>
#include <vector>

#include "world/voxelformat.h"

constexpr uint8_t VOXELEMPTY = 255;  // a grid cell without a voxel

// xsize × ysize × zsize cells, z counted downward from the top.
struct VoxelGrid {
    int xsize = 0, ysize = 0, zsize = 0;
    std::vector<uint8_t> cells;  // (x × ysize + y) × zsize + z

    VoxelGrid(int x, int y, int z) : xsize(x), ysize(y), zsize(z), cells(static_cast<size_t>(x) * y * z, VOXELEMPTY) {}
    bool filled(int x, int y, int z) const;
    uint8_t get(int x, int y, int z) const { return cells[(static_cast<size_t>(x) * ysize + y) * zsize + z]; }
    void set(int x, int y, int z, uint8_t colour);  // ignores cells outside the grid
};

// The level for a grid: columns of slabs (a slab breaks where the colour run is interrupted by
// empty cells), faces marked exposed where the neighbour is empty, pivot at the model's centre.
VoxelModelLevel voxellevelfromgrid(const VoxelGrid& grid);

// Half the size in every direction; a coarse cell takes the colour of the first filled of its
// eight fine cells, preferring the top ones so that surfaces keep their colour.
VoxelGrid halvevoxelgrid(const VoxelGrid& grid);
