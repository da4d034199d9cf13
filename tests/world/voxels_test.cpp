// Voxel models: level layout checks, loading into slots, and refusing damaged files.
#include "world/voxels.h"

#include "resources/cache.h"
#include "tests/support/colourfiles.h"
#include "world/byteformat.h"
#include "world/tiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 2 × 2 model: column (0, 0) has two slabs, (1, 1) one, the others are empty.
VoxelModelLevel testmodel(int32_t pivot) {
    // All three pivots get the same number, which lets a test tell by its pivot which level was
    // loaded.
    VoxelModelLevel model{{2, 2, 8, pivot, pivot, pivot}, std::vector<std::vector<VoxelSlab>>(4)};
    // Each slab gives its top z, its face bits and one colour per voxel. Columns are ordered by x
    // and then y, so index 3 is (1, 1).
    model.columns[0] = {{0, 16, {1, 2, 3}}, {5, 32, {4}}};
    model.columns[3] = {{2, 63, {9, 8}}};
    return model;
}

// Counts the blocks held in the cache. Comparing the count before and after a reload shows whether
// the old blocks were released.
int lockedentries() {
    int count = 0;
    for (int i = 0; i < cacheentrycount; i++) count += *cacheentries[i].lock != 0 ? 1 : 0;
    return count;
}

std::vector<uint8_t> voxelfile(const std::vector<std::vector<uint8_t>>& levels) {
    const std::vector<uint8_t> palette(VOXELPALETTEBYTES, 7);
    return encodevoxelfile(levels, palette.data());
}

class Voxels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(loadpics("tiles000.art", 1048576), 0);  // no art files: the cache is all free
        // The slots outlive a single test, so they are emptied once the cache has been set up.
        resetvoxels();
    }
    WorkingDirectory directory{"voxels"};
};

TEST(VoxelLevels, EncodedLevelReadsBackAndPassesTheCheck) {
    const std::vector<uint8_t> level = encodevoxellevel(testmodel(256));
    ASSERT_TRUE(checkvoxellevel(level.data(), static_cast<int64_t>(level.size())));
    const VoxelLevelHeader header = readvoxelheader(level.data());
    EXPECT_EQ(header.xsize, 2);
    EXPECT_EQ(header.zsize, 8);
    EXPECT_EQ(header.zpivot, 256);
    // Column (0, 0) starts its group: ztop 0, three voxels, faces 16, colours 1 2 3.
    const int64_t group0 = voxelgroupstart(level.data(), 0);
    // The group starts after the 24 byte header, three 32-bit group offsets (xsize + 1) and 2 × 3
    // 16-bit column offsets, at 48.
    EXPECT_EQ(group0, 24 + 12 + 12);
    EXPECT_EQ(level[group0 + 1], 3);
    // A slab has three bytes before its colours, so offset 5 is the third colour.
    EXPECT_EQ(level[group0 + 5], 3);
    // Column (0, 0) takes (3 + 3) + (3 + 1) = 10 bytes. Column (0, 1) starts and ends at 10, which
    // is how an empty column is stored.
    EXPECT_EQ(voxelcolumnstart(level.data(), header, 0, 1), 10);
    EXPECT_EQ(voxelcolumnstart(level.data(), header, 0, 2), 10);
    // The group table has one entry more than there are groups; the last one marks the end of the
    // level.
    EXPECT_EQ(voxelgroupstart(level.data(), 2), static_cast<int64_t>(level.size()));
}

TEST(VoxelLevels, DamagedLevelsFailTheCheck) {
    const std::vector<uint8_t> good = encodevoxellevel(testmodel(256));
    const int64_t group0 = voxelgroupstart(good.data(), 0);
    struct Case {
        const char* what;
        int offset;
        int width;
        int32_t value;
    };
    // Group offsets start at 24 and column offsets at 36. The entry at 36 + 4 ends column (0, 1),
    // and 5 puts that end before its start at 10. In the last case 9 voxels make a slab of 12
    // bytes in a column of 10.
    const Case cases[] = {
        {"negative xsize", 0, 4, -1},
        {"tables past the end", 4, 4, 1000},
        {"negative zsize", 8, 4, -2},
        {"group before the tables", 24, 4, 0},
        {"group past the end", 28, 4, 5000},
        {"columns out of order", 36 + 4, 2, 5},
        {"slab past its column", static_cast<int>(group0) + 1, 1, 9},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> level = good;
        if (c.width == 4) writele32(level.data() + c.offset, c.value);
        else if (c.width == 2) writele16(level.data() + c.offset, static_cast<int16_t>(c.value));
        else level[c.offset] = static_cast<uint8_t>(c.value);
        EXPECT_FALSE(checkvoxellevel(level.data(), static_cast<int64_t>(level.size()))) << c.what;
    }
    // One byte less puts the end of the last group outside the data, and 20 bytes do not even hold
    // the header.
    EXPECT_FALSE(checkvoxellevel(good.data(), static_cast<int64_t>(good.size()) - 1));
    EXPECT_FALSE(checkvoxellevel(good.data(), 20));
}

TEST_F(Voxels, LevelsLoadIntoTheSlotUnderAPermanentLock) {
    const std::vector<uint8_t> fine = encodevoxellevel(testmodel(256));
    const std::vector<uint8_t> coarse = encodevoxellevel(testmodel(128));
    ASSERT_TRUE(directory.write("voxel000.dmq", voxelfile({fine, coarse})));
    ASSERT_EQ(loadvoxel(3, "voxel000.dmq"), 0);
    ASSERT_NE(voxellevels[3][0], nullptr);
    ASSERT_NE(voxellevels[3][1], nullptr);
    EXPECT_EQ(voxellevels[3][2], nullptr);
    EXPECT_EQ(voxellevelbytes[3][1], static_cast<int32_t>(coarse.size()));
    EXPECT_EQ(readvoxelheader(voxellevels[3][1]).xpivot, 128);
    EXPECT_EQ(voxellocks[3][0], VOXELLOCK);
    // Six levels in the file: the loader takes five.
    ASSERT_TRUE(directory.write("voxel001.dmq", voxelfile({fine, fine, fine, fine, coarse, coarse})));
    ASSERT_EQ(loadvoxel(4, "voxel001.dmq"), 0);
    // Level 4 is the fifth in the file, the first with pivot 128; the sixth has no place to go.
    EXPECT_EQ(readvoxelheader(voxellevels[4][4]).xpivot, 128);
    // Loading a slot again releases the blocks it held.
    const int blocks = lockedentries();
    ASSERT_EQ(loadvoxel(4, "voxel001.dmq"), 0);
    EXPECT_EQ(lockedentries(), blocks);
}

TEST_F(Voxels, DamagedFilesAreRefusedAndTheSlotKept) {
    const std::vector<uint8_t> fine = encodevoxellevel(testmodel(256));
    ASSERT_TRUE(directory.write("voxel000.dmq", voxelfile({fine})));
    ASSERT_EQ(loadvoxel(2, "voxel000.dmq"), 0);
    uint8_t* loaded = voxellevels[2][0];
    std::vector<uint8_t> negative = voxelfile({fine});
    // A file starts with the byte length of its first level, here made negative.
    writele32(negative.data(), -1);
    std::vector<uint8_t> pastend = voxelfile({fine});
    // The length of the whole file is more than what is left after the length field itself.
    writele32(pastend.data(), static_cast<int32_t>(pastend.size()));
    std::vector<uint8_t> brokenlevel = fine;
    // The stored length is right this time, but the level inside has a negative xsize, so only the
    // level check can refuse it.
    writele32(brokenlevel.data(), -3);
    const std::vector<uint8_t> cases[] = {negative, pastend, voxelfile({brokenlevel}), {1, 2}};
    testing::internal::CaptureStdout();
    for (const std::vector<uint8_t>& file : cases) {
        ASSERT_TRUE(directory.write("damaged.dmq", file));
        EXPECT_EQ(loadvoxel(2, "damaged.dmq"), -1);
        // The same pointer must still be there: a damaged file may not cost the slot the model it
        // had.
        EXPECT_EQ(voxellevels[2][0], loaded);
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("loadvoxel(): Damaged voxel file damaged.dmq"),
              std::string::npos);
    EXPECT_EQ(loadvoxel(2, "missing.dmq"), -1);
    // The file is good, so these two loads fail only because the slot number lies outside the
    // range.
    EXPECT_EQ(loadvoxel(-1, "voxel000.dmq"), -1);
    EXPECT_EQ(loadvoxel(VOXELMODELLIMIT, "voxel000.dmq"), -1);
    EXPECT_EQ(voxellevels[2][0], loaded);
}

}  // namespace
