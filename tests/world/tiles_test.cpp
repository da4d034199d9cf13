// Tile art: indexing the numbered art files, refusing bad ones, fetching pixels, created tiles,
// tile copies, size bits and animation offsets.
#include "world/tiles.h"

#include "render/classic/tileuse.h"
#include "resources/cache.h"
#include "tests/support/artwriter.h"
#include "tests/support/colourfiles.h"
#include "world/byteformat.h"
#include "world/engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The hook is a plain function without arguments, so the count has to live outside the fixture.
// SetUp sets it back to zero for each test.
int servicecalls = 0;
void countservice() { servicecalls++; }

class Tiles : public ::testing::Test {
protected:
    void SetUp() override {
        gameservicehook = countservice;
        servicecalls = 0;
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the art file is closed
        // while the directory object still exists. Clearing the hook keeps later tests from
        // calling the counter.
        closeartfile();
        gameservicehook = nullptr;
    }
    WorkingDirectory directory{"tiles"};
};

TEST_F(Tiles, ScanStopsAtTheFirstMissingArtFile) {
    ASSERT_TRUE(directory.write("tiles000.art", artfileimage(0, {patterntile(4, 3, 1), patterntile(2, 2, 2)})));
    ASSERT_TRUE(directory.write("tiles002.art", artfileimage(10, {patterntile(5, 5, 3)})));
    // A mark left from before, to show that loadpics clears it.
    tilesdrawn[1] = 0xFF;
    ASSERT_EQ(loadpics("tiles000.art", 1048576), 0);
    EXPECT_EQ(tilesdrawn[1], 0);
    EXPECT_EQ(tilewidth[0], 4);
    EXPECT_EQ(tileheight[0], 3);
    EXPECT_EQ(tilewidth[1], 2);
    // Tile 10 is in tiles002.art, which is not reached because tiles001.art is missing.
    EXPECT_EQ(tilewidth[10], 0);
    // Pixels follow a 16 byte header and 8 bytes of tables per tile: two for the width, two for
    // the height and four for the attributes. Tile 0 starts at 32 and, with 4 × 3 = 12 pixels,
    // tile 1 starts at 44.
    EXPECT_EQ(tileoffset[0], 16 + 8 * 2);
    EXPECT_EQ(tileoffset[1], 16 + 8 * 2 + 12);
    EXPECT_EQ(cachesize, 1048576);

    // With the gap filled the scan reaches all three files, and tilefile records the number of the
    // file each tile came from.
    ASSERT_TRUE(directory.write("tiles001.art", artfileimage(5, {patterntile(6, 1, 4)})));
    ASSERT_EQ(loadpics("tiles000.art", 1048576), 0);
    EXPECT_EQ(tilewidth[5], 6);
    EXPECT_EQ(tilefile[5], 1);
    EXPECT_EQ(tilewidth[10], 5);
    EXPECT_EQ(tilefile[10], 2);
}

TEST_F(Tiles, CacheGrowsToHoldEveryTile) {
    // Three tiles of 300 × 300 need 270000 bytes once each is rounded up to 16.
    ASSERT_TRUE(directory.write("tiles000.art",
                                artfileimage(0, {patterntile(300, 300, 1), patterntile(300, 300, 2),
                                                 patterntile(300, 300, 3)})));
    // The 65536 bytes asked for are too few for even one of these tiles of 90000 bytes, so the
    // request has to be raised.
    ASSERT_EQ(loadpics("tiles000.art", 65536), 0);
    // The bounds let the cache end up to 16 bytes short of the total.
    EXPECT_LE(cachesize, 270000);
    EXPECT_GE(cachesize, 270000 - 16);
}

TEST_F(Tiles, BadArtFilesAreRefusedWithAMessage) {
    const std::vector<uint8_t> good = artfileimage(0, {patterntile(4, 3, 1), patterntile(2, 2, 2)});
    // Changes one 32-bit header field in a copy of the good file, so each case has a single fault.
    // The version is at 0, the first tile at 8 and the last tile at 12.
    const auto withfield = [&](int offset, int32_t value) {
        std::vector<uint8_t> file = good;
        writele32(file.data() + offset, value);
        return file;
    };
    std::vector<uint8_t> negativewidth = good;
    // The widths start straight after the 16 byte header, so this is the width of tile 0.
    writele16(negativewidth.data() + 16, -4);
    std::vector<uint8_t> cuttables = good;
    // 20 bytes keep the header whole but end within the size tables.
    cuttables.resize(20);
    // Three tiles of 32767 × 32767 put the last pixels beyond any int32 offset.
    const std::vector<uint8_t> huge = [] {
        std::vector<uint8_t> file;
        for (int32_t field : {1, 3, 0, 2}) appendle32(file, field);
        // One such tile has 1073676289 pixels. Two come to 2147352578, just below the int32 limit
        // of 2147483647, so the sum only passes it with the third and has to be made in a wider
        // type.
        for (int i = 0; i < 6; i++) appendle16(file, 32767);
        for (int i = 0; i < 3; i++) appendle32(file, 0);
        return file;
    }();
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"version 2", withfield(0, 2), "loadpics(): Invalid art file version in tiles001.art\n"},
        {"negative first tile", withfield(8, -1), "loadpics(): Invalid tile range in tiles001.art\n"},
        {"last tile past the limit", withfield(12, TILELIMIT), "loadpics(): Invalid tile range in tiles001.art\n"},
        {"reversed range", withfield(12, -1), "loadpics(): Invalid tile range in tiles001.art\n"},
        {"negative width", negativewidth, "loadpics(): Invalid tile sizes in tiles001.art\n"},
        {"sizes past int32", huge, "loadpics(): Invalid tile sizes in tiles001.art\n"},
        {"tables cut short", cuttables, "loadpics(): Art file tiles001.art is cut short\n"},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 10),
         "loadpics(): Art file tiles001.art is cut short\n"},
    };
    // The first file is good and its tile 100 is clear of the others, so each refusal is due to
    // tiles001.art. One bad file fails the whole load, even after a good one was indexed.
    ASSERT_TRUE(directory.write("tiles000.art", artfileimage(100, {patterntile(3, 3, 9)})));
    for (const Case& c : cases) {
        ASSERT_TRUE(directory.write("tiles001.art", c.file));
        testing::internal::CaptureStdout();
        EXPECT_EQ(loadpics("tiles000.art", 1048576), -1) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.what;
    }
}

TEST_F(Tiles, ConsecutiveTilesAreReadWithoutASeek) {
    const std::vector<TestTile> art = {patterntile(4, 3, 1), patterntile(2, 5, 2), patterntile(3, 3, 3)};
    ASSERT_TRUE(directory.write("tiles000.art", artfileimage(0, art)));
    ASSERT_TRUE(directory.write("tiles001.art", artfileimage(3, {patterntile(2, 2, 4)})));
    ASSERT_EQ(loadpics("tiles000.art", 1048576), 0);
    // Opening the file, seeking past the tables and finishing the read each let the game run.
    fetchtile(0);
    EXPECT_EQ(servicecalls, 3);
    // Tile 1 starts where the pixels of tile 0 end, so the file is already in place and only the
    // finished read is counted.
    fetchtile(1);
    EXPECT_EQ(servicecalls, 4);
    // The position stands just past the 2 × 5 pixels read last, which is what the next fetch is
    // compared with.
    EXPECT_EQ(artfileposition, tileoffset[1] + 10);
    for (int tile = 0; tile < 2; tile++) {
        ASSERT_NE(tilepixels[tile], nullptr);
        EXPECT_EQ(0, std::memcmp(tilepixels[tile], art[tile].pixels.data(), art[tile].pixels.size()));
        EXPECT_EQ(tilelock[tile], TILELOCKLOADED);
    }
    // Going back costs a seek; another file costs an open and a seek.
    fetchtile(0);
    // One seek and one read raise the count from 4 to 6.
    EXPECT_EQ(servicecalls, 6);
    fetchtile(3);
    // Opening the other file, seeking and reading raise the count from 6 to 9.
    EXPECT_EQ(servicecalls, 9);
    EXPECT_EQ(artfilenumber, 1);
    EXPECT_EQ(tilepixels[3][3], patterntile(2, 2, 4).pixels[3]);
    // Tiles without size, or outside the range, are ignored.
    fetchtile(50);
    fetchtile(-1);
    fetchtile(TILELIMIT);
    // An unchanged count shows that these calls returned before touching a file.
    EXPECT_EQ(servicecalls, 9);
}

TEST_F(Tiles, PixelsMissingFromTheFileAreZero) {
    std::vector<uint8_t> file = artfileimage(0, {patterntile(4, 4, 1)});
    // The pixels come last in the file, so cutting 6 of 16 leaves pixels 0 to 9. The tables are
    // whole, and loadpics still accepts the file.
    file.resize(file.size() - 6);
    ASSERT_TRUE(directory.write("tiles000.art", file));
    ASSERT_EQ(loadpics("tiles000.art", 1048576), 0);
    fetchtile(0);
    EXPECT_EQ(tilepixels[0][9], patterntile(4, 4, 1).pixels[9]);
    for (int i = 10; i < 16; i++) EXPECT_EQ(tilepixels[0][i], 0);
}

TEST_F(Tiles, CreatedTilesAndTheirLimits) {
    ASSERT_TRUE(directory.write("tiles000.art", artfileimage(34, {patterntile(8, 8, 1, 0x0302)})));
    ASSERT_EQ(loadpics("tiles000.art", 1048576), 0);
    // Loads the tile first, so that createtile has to replace pixels, size and attributes that are
    // already there.
    fetchtile(34);
    uint8_t* pixels = createtile(34, 128, 128);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(tilepixels[34], pixels);
    EXPECT_EQ(tilewidth[34], 128);
    EXPECT_EQ(tileattrib[34], 0);
    // 128 is 2^7, which puts a 7 in both halves of the byte.
    EXPECT_EQ(tilesizebits[34], 0x77);
    EXPECT_EQ(tilelock[34], TILELOCKCREATED);
    // Tile numbers just outside both ends, a zero and a negative size, and 32768, one more than an
    // int16_t can hold.
    for (const auto& [tile, width, height] :
         {std::array{-1, 4, 4}, {TILELIMIT, 4, 4}, {5, 0, 4}, {5, 4, -1}, {5, 32768, 1}})
        EXPECT_EQ(createtile(tile, width, height), nullptr);
    // A second creation replaces the first block instead of leaving it behind with the same owner.
    const auto lockedentries = [] {
        // Counts the cache entries whose lock byte is not zero. A block left behind by the second
        // createtile would raise the count by one.
        int count = 0;
        for (int i = 0; i < cacheentrycount; i++) count += *cacheentries[i].lock != 0 ? 1 : 0;
        return count;
    };
    const int blocks = lockedentries();
    ASSERT_NE(createtile(34, 128, 128), nullptr);
    EXPECT_EQ(lockedentries(), blocks);
}

TEST_F(Tiles, CopyRepeatsItsSourceAndSkipsTransparentAndOutsidePixels) {
    TestTile source = patterntile(2, 3, 10);
    // Pixels are stored column by column, so column 1, row 1 of a tile 3 high is at 1 * 3 + 1 = 4.
    // The value 255 marks it as transparent.
    source.pixels[4] = 255;  // column 1, row 1
    ASSERT_TRUE(directory.write("tiles000.art", artfileimage(48, {source})));
    ASSERT_EQ(loadpics("tiles000.art", 1048576), 0);
    uint8_t* dest = createtile(9215, 8, 8);
    ASSERT_NE(dest, nullptr);
    // A known background, so that pixels the copy leaves alone can be recognised.
    std::memset(dest, 1, 64);
    // A 7 × 10 rectangle from (1, -1) of the 2 × 3 source lands at (2, -1): columns 2..7 and
    // every row of the destination, the source repeating in both directions.
    copytilepart(48, 1, -1, 7, 10, 9215, 2, -1);
    // The % operator keeps the sign of its left side: -1 % 2 is -1, and adding the size before a
    // second % gives 1.
    const auto wrap = [](int value, int size) { return (value % size + size) % size; };
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            // Destination column x takes source column x - 2 + 1, and row y takes y + 1 - 1. At x
            // = 2, y = 4 that is column 1, row 1, the transparent pixel, so the background 1
            // stays.
            const uint8_t pixel = source.pixels[wrap(x - 1, 2) * 3 + wrap(y, 3)];
            const uint8_t expected = x >= 2 && pixel != 255 ? pixel : 1;
            EXPECT_EQ(dest[x * 8 + y], expected) << x << "," << y;
        }
    }
    // Nothing happens when either tile has no size.
    copytilepart(48, 0, 0, 4, 4, 100, 0, 0);
    copytilepart(100, 0, 0, 4, 4, 9215, 0, 0);
    EXPECT_EQ(dest[0], 1);
}

TEST(TileFields, SizeBitsAreFloorLogsOfAtLeastOne) {
    struct Case { int width, height; uint8_t bits; };
    // The low half of the byte is for the width and the high half for the height. For 100 × 1 the
    // width gives 6, as 64 <= 100 < 128, and the height's 0 is raised to 1, which makes 0x16.
    for (const Case& c : {Case{100, 1, 0x16}, {1, 100, 0x61}, {0, 0, 0x11}, {2, 3, 0x11},
                          {64, 65, 0x66}, {32767, 16384, 0xEE}})
        EXPECT_EQ(sizebitsof(c.width, c.height), c.bits) << c.width << "x" << c.height;
}

TEST(TileFields, AnimationSequencesOfTheThreeTypes) {
    // Three frames, speed 2: the offset changes every 4 ticks.
    const auto sequence = [](int type) {
        std::vector<int32_t> offsets;
        // Frames are in bits 0 to 5, the type in bits 6 and 7 and the speed from bit 24. The 0x7F
        // sets bits of the x centre, which must not disturb the result.
        const int32_t attrib = 3 | (type << 6) | (2 << 24) | (0x7F << 8);
        for (int32_t clock = 0; clock < 28; clock += 4) offsets.push_back(tileanimationstep(attrib, clock));
        // Clock 3 is still within the first 4 ticks.
        EXPECT_EQ(tileanimationstep(attrib, 3), 0);
        return offsets;
    };
    // Type 1 runs up to the frame count and back, repeating after 6 steps. Types 2 and 3 start
    // over after 4 steps, type 3 with negative offsets.
    EXPECT_EQ(sequence(1), (std::vector<int32_t>{0, 1, 2, 3, 2, 1, 0}));
    EXPECT_EQ(sequence(2), (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(sequence(3), (std::vector<int32_t>{0, -1, -2, -3, 0, -1, -2}));
    EXPECT_EQ(sequence(0), (std::vector<int32_t>(7, 0)));
    EXPECT_EQ(tileanimationstep(2 << 6, 100), 0);  // no frames
    // The centres are signed bytes: 0x80 in bits 8 to 15 reads as -128 and 0xFE in bits 16 to 23
    // as -2.
    EXPECT_EQ(tilecentrex(0x00FE8000), -128);
    EXPECT_EQ(tilecentrey(0x00FE8000), -2);
}

}  // namespace
