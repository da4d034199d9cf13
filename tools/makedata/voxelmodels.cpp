// Voxel model designs. Model space: x across, y toward the front (the sprite's facing once the
// model is turned), z downward from the top. Colours come from the same ramps as the flat tiles.
#include "tools/makedata/voxelmodels.h"

#include <functional>

#include "tools/makedata/palettedesign.h"

namespace {

constexpr int DETAILLEVELS = 3;

// Fills the cells inside an axis-aligned ellipsoid; `colour` sees the offset from the centre.
void ellipsoid(VoxelGrid& grid, int cx, int cy, int cz, int rx, int ry, int rz,
               const std::function<uint8_t(int, int, int)>& colour) {
    for (int dx = -rx; dx <= rx; dx++)
        for (int dy = -ry; dy <= ry; dy++)
            for (int dz = -rz; dz <= rz; dz++) {
                const int64_t sum = static_cast<int64_t>(dx) * dx * ry * ry * rz * rz +
                                    static_cast<int64_t>(dy) * dy * rx * rx * rz * rz +
                                    static_cast<int64_t>(dz) * dz * rx * rx * ry * ry;
                if (sum <= static_cast<int64_t>(rx) * rx * ry * ry * rz * rz)
                    grid.set(cx + dx, cy + dy, cz + dz, colour(dx, dy, dz));
            }
}

void box(VoxelGrid& grid, int x0, int y0, int z0, int x1, int y1, int z1, uint8_t colour) {
    for (int x = x0; x <= x1; x++)
        for (int y = y0; y <= y1; y++)
            for (int z = z0; z <= z1; z++) grid.set(x, y, z, colour);
}

// Light from above and the front: brighter toward -z and +y.
std::function<uint8_t(int, int, int)> lit(int ramp, int base) {
    return [ramp, base](int dx, int dy, int dz) { return rampcolour(ramp, base + dy / 2 - dz / 2 - (dx < 0 ? dx / 2 : 0)); };
}

}  // namespace

std::vector<uint8_t> voxelfilefromgrid(VoxelGrid grid, const uint8_t* palette) {
    std::vector<std::vector<uint8_t>> levels;
    for (int i = 0; i < DETAILLEVELS; i++) {
        levels.push_back(encodevoxellevel(voxellevelfromgrid(grid)));
        if (levels.back().empty()) return {};
        grid = halvevoxelgrid(grid);
    }
    return encodevoxelfile(levels, palette);
}

VoxelGrid playervoxelgrid() {
    VoxelGrid grid(16, 16, 32);
    box(grid, 4, 6, 21, 6, 9, 31, rampcolour(RAMP_GREY, 8));   // legs
    box(grid, 9, 6, 21, 11, 9, 31, rampcolour(RAMP_GREY, 8));
    box(grid, 4, 6, 30, 6, 10, 31, rampcolour(RAMP_BROWN, 6));  // boots
    box(grid, 9, 6, 30, 11, 10, 31, rampcolour(RAMP_BROWN, 6));
    ellipsoid(grid, 8, 8, 14, 6, 4, 7, lit(RAMP_PLAYER, 16));   // torso
    box(grid, 1, 7, 10, 2, 9, 20, rampcolour(RAMP_PLAYER, 12));   // arms
    box(grid, 13, 7, 10, 14, 9, 20, rampcolour(RAMP_PLAYER, 12));
    box(grid, 2, 5, 19, 13, 11, 20, rampcolour(RAMP_BROWN, 8));  // belt
    box(grid, 7, 11, 19, 8, 11, 20, rampcolour(RAMP_GOLD, 24));
    ellipsoid(grid, 8, 8, 4, 4, 4, 4, lit(RAMP_PLAYER, 20));     // helmet
    box(grid, 5, 12, 3, 11, 12, 5, rampcolour(RAMP_GOLD, 22));   // visor on the front
    return grid;
}

VoxelGrid monstervoxelgrid() {
    VoxelGrid grid(24, 24, 24);
    ellipsoid(grid, 5, 12, 21, 3, 3, 3, lit(RAMP_VIOLET, 8));  // feet
    ellipsoid(grid, 18, 12, 21, 3, 3, 3, lit(RAMP_VIOLET, 8));
    ellipsoid(grid, 12, 12, 12, 10, 9, 9, lit(RAMP_VIOLET, 14));  // body
    ellipsoid(grid, 12, 20, 9, 4, 2, 4, [](int, int, int) { return rampcolour(RAMP_GREY, 26); });  // eye
    ellipsoid(grid, 12, 22, 9, 2, 1, 2, [](int, int, int) { return rampcolour(RAMP_RED, 20); });
    box(grid, 7, 20, 15, 17, 21, 16, rampcolour(RAMP_RED, 4));  // mouth
    for (int tooth = 8; tooth <= 16; tooth += 2) box(grid, tooth, 21, 15, tooth, 21, 15, rampcolour(RAMP_GREY, 28));
    for (int side : {-1, 1})  // horns rising outward
        for (int step = 0; step < 6; step++)
            box(grid, 12 + side * (5 + step / 2), 12, 3 - step / 2, 12 + side * (5 + step / 2), 13, 4 - step / 2,
                rampcolour(RAMP_GREY, 16 + step * 2));
    return grid;
}
