// Slab extraction and level-of-detail reduction for voxel models.
#include "tools/builder/voxelbuilder.h"

// Turns a voxel grid into columns of vertical slabs with visible-face flags, and shrinks a grid to
// half size for coarser levels. Cells outside the grid read as empty, and both conversions lean on
// that to look past the borders without checks of their own.
bool VoxelGrid::filled(int x, int y, int z) const {
    if (x < 0 || y < 0 || z < 0 || x >= xsize || y >= ysize || z >= zsize) return false;
    return get(x, y, z) != VOXELEMPTY;
}

void VoxelGrid::set(int x, int y, int z, uint8_t colour) {
    if (x < 0 || y < 0 || z < 0 || x >= xsize || y >= ysize || z >= zsize) return;
    // z varies fastest, then y: with ysize 4 and zsize 8, cell (1, 2, 3) is (4 + 2) * 8 + 3 = 51.
    cells[(static_cast<size_t>(x) * ysize + y) * zsize + z] = colour;
}

VoxelModelLevel voxellevelfromgrid(const VoxelGrid& grid) {
    VoxelModelLevel level;
    level.header = {grid.xsize, grid.ysize, grid.zsize, grid.xsize * 128, grid.ysize * 128, grid.zsize * 128};
    level.columns.resize(static_cast<size_t>(grid.xsize) * grid.ysize);
    for (int x = 0; x < grid.xsize; x++)
        for (int y = 0; y < grid.ysize; y++) {
            auto& column = level.columns[static_cast<size_t>(x) * grid.ysize + y];
            int z = 0;
            while (z < grid.zsize) {
                if (!grid.filled(x, y, z)) {
                    z++;
                    continue;
                }
                VoxelSlab slab{static_cast<uint8_t>(z), 0, {}};
                // A slab holds at most 255 colours, so a solid column of 256 splits into 255 and
                // 1.
                while (z < grid.zsize && grid.filled(x, y, z) && slab.colours.size() < 255) {
                    uint8_t sides = 0;
                    if (!grid.filled(x - 1, y, z)) sides |= 1;
                    if (!grid.filled(x + 1, y, z)) sides |= 2;
                    if (!grid.filled(x, y - 1, z)) sides |= 4;
                    if (!grid.filled(x, y + 1, z)) sides |= 8;
                    // Flags gather over the whole slab: one exposed voxel marks that side for all
                    // of it.
                    slab.faces |= sides;
                    slab.colours.push_back(grid.get(x, y, z));
                    z++;
                }
                // Checked against the real neighbours, so the joint between two split slabs gets
                // no face on either side.
                if (!grid.filled(x, y, slab.ztop - 1)) slab.faces |= 16;
                if (!grid.filled(x, y, z)) slab.faces |= 32;
                column.push_back(std::move(slab));
            }
        }
    return level;
}

VoxelGrid halvevoxelgrid(const VoxelGrid& grid) {
    // Rounding up keeps the last layer of an odd size: 5 becomes 3.
    VoxelGrid half((grid.xsize + 1) / 2, (grid.ysize + 1) / 2, (grid.zsize + 1) / 2);
    for (int x = 0; x < half.xsize; x++)
        for (int y = 0; y < half.ysize; y++)
            for (int z = 0; z < half.zsize; z++)
                for (int dz = 0; dz < 2 && !half.filled(x, y, z); dz++)
                    for (int d = 0; d < 4 && !half.filled(x, y, z); d++) {
                        // `d` walks the four x, y offsets, lower z layer first; the first filled
                        // cell gives its colour and ends the search.
                        const int fx = 2 * x + (d & 1), fy = 2 * y + (d >> 1), fz = 2 * z + dz;
                        if (grid.filled(fx, fy, fz)) half.set(x, y, z, grid.get(fx, fy, fz));
                    }
    return half;
}
