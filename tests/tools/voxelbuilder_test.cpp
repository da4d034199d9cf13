// Voxel models from grids: slabs split at gaps, exposed faces, halving, and levels the engine accepts.
#include <gtest/gtest.h>

#include "tools/builder/voxelbuilder.h"
#include "world/voxelformat.h"

namespace {

TEST(VoxelBuilder, ColumnsBecomeSlabsWithTheirExposedFaces) {
    // Column (0, 0): voxels at z 0..1 and z 3; column (1, 0): a voxel at z 1 beside the first slab.
    VoxelGrid grid(2, 1, 4);
    grid.set(0, 0, 0, 10);
    grid.set(0, 0, 1, 11);
    grid.set(0, 0, 3, 12);
    grid.set(1, 0, 1, 13);
    const VoxelModelLevel level = voxellevelfromgrid(grid);
    EXPECT_EQ(level.header.xpivot, 2 * 128);
    EXPECT_EQ(level.header.zpivot, 4 * 128);

    const auto& first = level.columns[0];
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].ztop, 0);
    EXPECT_EQ(first[0].colours, (std::vector<uint8_t>{10, 11}));
    // +x is covered only at z 1, so the slab still shows its +x face (at z 0); every other side,
    // the top and the bottom (above the gap) are open.
    EXPECT_EQ(first[0].faces, 1 | 2 | 4 | 8 | 16 | 32);
    EXPECT_EQ(first[1].ztop, 3);
    EXPECT_EQ(first[1].colours, (std::vector<uint8_t>{12}));

    const auto& second = level.columns[1];
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].faces & 1, 0) << "its -x neighbour is filled";

    const std::vector<uint8_t> bytes = encodevoxellevel(level);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(checkvoxellevel(bytes.data(), static_cast<int64_t>(bytes.size())));
}

TEST(VoxelBuilder, HalvingKeepsTheTopColourAndRoundsSizesUp) {
    VoxelGrid grid(3, 2, 4);
    grid.set(1, 1, 1, 20);  // lower of the two fine layers: loses to the upper one below
    grid.set(0, 0, 0, 21);
    grid.set(2, 1, 3, 22);
    const VoxelGrid half = halvevoxelgrid(grid);
    EXPECT_EQ(half.xsize, 2);
    EXPECT_EQ(half.ysize, 1);
    EXPECT_EQ(half.zsize, 2);
    EXPECT_EQ(half.get(0, 0, 0), 21);
    EXPECT_EQ(half.get(1, 0, 1), 22);
    EXPECT_FALSE(half.filled(1, 0, 0));
}

}  // namespace
