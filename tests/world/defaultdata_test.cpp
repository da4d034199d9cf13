// The generated default data set: the tiles the game names, colours that survive the game's
// remaps and shading, readable map colours, complete fonts, and a generator that repeats itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/groupfiles.h"
#include "tests/support/groupwriter.h"
#include "world/artformat.h"
#include "world/paletteformat.h"
#include "world/tablesformat.h"

#ifdef TORVEX_DATA_DIR

namespace {

// Reads the generated data files back and checks them against what the game needs of its tiles,
// colours and fonts. The DefaultData tests share one copy of the art and the palette file, loaded
// before the first of them runs and only read after that. A damaged art file comes back from
// readart() with no tiles, so the art tests first assert that there are some. The last two tests
// stand apart: one compares the archived files with the loose ones, and the other runs the
// generator again and compares its output.
const std::string DATADIR = TORVEX_DATA_DIR;

std::vector<uint8_t> readfile(const std::string& path) {
    // A file that cannot be opened gives an empty vector, not an error, because the iterator is
    // then at its end from the start.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The tiles of one art file, indexed by tile number.
struct ArtContents {
    int first = 0;
    std::vector<int16_t> widths, heights;
    std::vector<int32_t> attribs;
    // These point into `bytes`, so the two belong together. Moving the struct keeps them valid,
    // but a copy would still point into the original's buffer.
    std::vector<const uint8_t*> pixels;
    std::vector<uint8_t> bytes;

    // A tile inside the range with width 0 counts as absent. The accessors below do no range
    // check, so a tile number that may be missing has to pass this first.
    bool has(int tile) const { return tile >= first && tile < first + static_cast<int>(widths.size()) && widths[tile - first] > 0; }
    int width(int tile) const { return widths[tile - first]; }
    int height(int tile) const { return heights[tile - first]; }
    // Texels are stored column by column: in a tile 32 high, x 2 and y 5 is at 2 * 32 + 5 = 69.
    uint8_t texel(int tile, int x, int y) const { return pixels[tile - first][x * height(tile) + y]; }
};

// Each failure leaves `widths` empty, which is how callers recognise a missing or damaged file.
ArtContents readart(const std::string& path) {
    ArtContents art;
    art.bytes = readfile(path);
    if (art.bytes.size() < ARTHEADERBYTES) return art;
    const ArtHeader header = readartheader(art.bytes.data());
    if (checkartheader(header, 9216) != ArtProblem::none) return art;
    // Both ends are inclusive, so tiles 0 to 255 make 256.
    const int count = header.lasttile - header.firsttile + 1;
    art.first = header.firsttile;
    art.widths.resize(count);
    art.heights.resize(count);
    art.attribs.resize(count);
    // By now `widths` has been resized, so returning `art` would look like a loaded file; a fresh
    // empty result is returned instead.
    if (readarttables(art.bytes.data() + ARTHEADERBYTES, count, art.widths.data(), art.heights.data(),
                      art.attribs.data()) != ArtProblem::none)
        return {};
    // The pixels of the tiles follow the tables back to back, so each tile's start is the running
    // sum of the sizes before it.
    size_t offset = ARTHEADERBYTES + static_cast<size_t>(ARTTILEFIELDBYTES) * count;
    for (int i = 0; i < count; i++) {
        art.pixels.push_back(art.bytes.data() + offset);
        offset += static_cast<size_t>(art.widths[i]) * art.heights[i];
    }
    // The tile sizes must account for the file to the last byte; a cut-off file or one with extra
    // bytes is rejected before any texel is read.
    if (offset != art.bytes.size()) return {};
    return art;
}

// Perceived brightness of a 6-bit palette colour, 0..63.
int luma(const std::vector<uint8_t>& palette, int colour) {
    // The weights add up to 100, so white at 63 stays 63, while pure green gives 59 * 63 / 100 =
    // 37, rounded down.
    return (30 * palette[colour * 3] + 59 * palette[colour * 3 + 1] + 11 * palette[colour * 3 + 2]) / 100;
}

class DefaultData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        art = new ArtContents(readart(DATADIR + "/tiles000.art"));
        palettefile = new std::vector<uint8_t>(readfile(DATADIR + "/palette.dat"));
    }
    static void TearDownTestSuite() {
        delete art;
        delete palettefile;
    }
    static ArtContents* art;
    static std::vector<uint8_t>* palettefile;
};
ArtContents* DefaultData::art = nullptr;
std::vector<uint8_t>* DefaultData::palettefile = nullptr;

TEST_F(DefaultData, EveryTileTheGameNamesExistsAtTheSizeItIsUsedAt) {
    ASSERT_FALSE(art->widths.empty()) << "tiles000.art is missing or damaged";
    struct Expected {
        int tile, width, height;  // 0: any size
    };
    const Expected expected[] = {
        {34, 128, 128}, {73, 128, 128}, {87, 320, 32}, {160, 8, 32}, {161, 4, 32}, {48, 64, 64}, {105, 64, 64},
        {0, 0, 0},   {3, 0, 0},   {4, 0, 0},   {5, 0, 0},   {7, 0, 0},   {15, 0, 0},  {37, 0, 0},  {49, 0, 0},
        {66, 0, 0},  {69, 0, 0},  {74, 0, 0},  {75, 0, 0},  {76, 0, 0},  {77, 0, 0},  {78, 0, 0},  {79, 0, 0},
        {83, 0, 0},  {89, 0, 0},  {90, 0, 0},  {91, 0, 0},  {93, 0, 0},  {98, 0, 0},  {100, 0, 0}, {101, 0, 0},
        {102, 0, 0}, {106, 0, 0}, {107, 0, 0}, {108, 0, 0}, {109, 0, 0}, {110, 0, 0}, {113, 0, 0}, {114, 0, 0},
        {115, 0, 0}, {120, 0, 0}, {146, 0, 0}, {147, 0, 0}, {148, 0, 0}, {162, 0, 0}, {165, 0, 0}, {166, 0, 0},
        {167, 0, 0}, {168, 0, 0}, {169, 0, 0}, {171, 0, 0},
    };
    for (const Expected& e : expected) {
        // This must stop the test, since width() and height() would index outside the tables for a
        // tile beyond the range.
        ASSERT_TRUE(art->has(e.tile)) << "tile " << e.tile;
        if (e.width) {
            EXPECT_EQ(art->width(e.tile), e.width) << "tile " << e.tile;
            EXPECT_EQ(art->height(e.tile), e.height) << "tile " << e.tile;
        }
    }
    // The skies wrap around the horizon, which needs a power-of-two width.
    for (int sky : {89, 93}) EXPECT_EQ(art->width(sky) & (art->width(sky) - 1), 0) << "tile " << sky;
}

TEST_F(DefaultData, SkiesReachTheViewsEdgeAtTheHorizonLimitsWithoutWrapping) {
    // The sky's middle row sits on the horizon and a full-screen view steps 200 ÷ screen height
    // texels per row at any resolution, so 100 texels span the horizon to the view's edge, and
    // looking fully up or down moves the horizon by another 100. A rolled view narrows its field
    // by up to 1.18 and turns a square picture onto the screen, reaching about 310 texels. A
    // shorter tile wraps its other end into view: the ground hangs at the top of the sky.
    ASSERT_FALSE(art->widths.empty());
    for (int sky : {89, 93}) {
        const int height = art->height(sky);
        EXPECT_EQ(height & (height - 1), 0) << "tile " << sky;
        // With the power-of-two rule above, this makes 1024 the smallest height that passes: 512
        // gives only 256 texels on each side of the middle.
        EXPECT_GE(height / 2, 310) << "tile " << sky;
    }
}

TEST_F(DefaultData, ArtAvoidsTheColourThatRemapsOntoTransparency) {
    // The player-colour remaps and lookup 16 (colour + 32) send colour 223 to 255.
    ASSERT_FALSE(art->widths.empty());
    for (int tile = art->first; tile < art->first + static_cast<int>(art->widths.size()); tile++)
        for (int x = 0; x < art->width(tile); x++)
            for (int y = 0; y < art->height(tile); y++)
                ASSERT_NE(art->texel(tile, x, y), 223) << "tile " << tile << " at " << x << ", " << y;
    for (int x = 0; x < 128; x++)
        for (int y = 0; y < 128; y++) {
            const int texel = art->texel(34, x, y);
            // Adding 32 to 192..222 gives 224..254, so a remapped pool stays just short of 255.
            ASSERT_TRUE(texel >= 192 && texel < 223) << "the pool tile uses colour " << texel;
        }
}

TEST_F(DefaultData, SpritesStandOnTransparentGroundAndSolidSurfacesHaveNone) {
    ASSERT_FALSE(art->widths.empty());
    // Only the top left texel is looked at, as a sample of the ground around the figure.
    for (int sprite : {3, 76, 77, 78, 79, 98, 100, 101, 105, 106, 110, 113, 114, 115, 120, 148, 162, 167, 168, 169, 171})
        EXPECT_EQ(art->texel(sprite, 0, 0), 255) << "sprite tile " << sprite;
    // Opaque surfaces would show the transparent colour as a hole or a magenta speck.
    for (int solid : {0, 1, 2, 6, 8, 9, 10, 11, 12, 16, 20, 30, 32, 34, 37, 48, 73, 87, 89, 90, 91, 93, 160, 161, 165, 166})
        for (int x = 0; x < art->width(solid); x++)
            for (int y = 0; y < art->height(solid); y++)
                ASSERT_NE(art->texel(solid, x, y), 255) << "solid tile " << solid;
}

TEST_F(DefaultData, RampsBrightenAndShadesFadeToBlackWithoutReachingTransparency) {
    // The size is asserted first because the pointers below are taken at fixed offsets into the
    // file.
    ASSERT_EQ(palettefile->size(), static_cast<size_t>(palettefilebytes(32)));
    const std::vector<uint8_t> palette(palettefile->begin(), palettefile->begin() + PALETTEBYTES);
    const uint8_t* lookup = palettefile->data() + PALETTELOOKUPOFFSET;
    // The blend table comes straight after the 32 shade tables of 256 bytes each, 8192 bytes on.
    const uint8_t* blend = lookup + 32 * 256;
    EXPECT_EQ((*palettefile)[PALETTESHADECOUNTOFFSET] | ((*palettefile)[PALETTESHADECOUNTOFFSET + 1] << 8), 32);
    // There are eight ramps of 32 colours. The last one stops at 254, because 255 is the
    // transparent colour and not part of the ramp. Equal neighbours pass, as rounding can give two
    // colours the same brightness.
    for (int ramp = 0; ramp < 256; ramp += 32)
        for (int level = 1; level < (ramp == 224 ? 31 : 32); level++)
            EXPECT_GE(luma(palette, ramp + level), luma(palette, ramp + level - 1)) << "colour " << ramp + level;
    for (int colour = 0; colour < 256; colour++) {
        EXPECT_EQ(lookup[colour], colour) << "shade 0 must leave colours alone";
        // Colour 255 has to map to itself in every shade, so it cannot darken; its limit of 63 is
        // no limit at all.
        EXPECT_LE(luma(palette, lookup[31 * 256 + colour]), colour == 255 ? 63 : 3) << "last shade of " << colour;
        // Comparing the two conditions checks both directions: 255 stays 255, and no other colour
        // turns into it.
        for (int shade = 0; shade < 32; shade++)
            ASSERT_EQ(lookup[shade * 256 + colour] == 255, colour == 255) << "shade " << shade << " of " << colour;
    }
    // Both loops stop at 254, so this covers pairs of visible colours only.
    for (int a = 0; a < 255; a++)
        for (int b = 0; b < 255; b++) ASSERT_NE(blend[a * 256 + b], 255) << a << " over " << b;
}

TEST_F(DefaultData, MapAndTextColoursStandOutOnDarkGround) {
    const std::vector<uint8_t> palette(palettefile->begin(), palettefile->begin() + PALETTEBYTES);
    EXPECT_LE(luma(palette, 0), 2) << "the map view clears to colour 0";
    for (int colour : {12, 24, 31, 56, 151, 152, 183, 248})
        EXPECT_GE(luma(palette, colour), 20) << "colour " << colour;
}

TEST_F(DefaultData, FontsCoverPrintableAscii) {
    const std::vector<uint8_t> tables = readfile(DATADIR + "/tables.dat");
    ASSERT_EQ(tables.size(), static_cast<size_t>(TABLESFILEBYTES));
    const uint8_t* large = tables.data() + TABLESLARGEFONTOFFSET;
    const uint8_t* small = tables.data() + TABLESSMALLFONTOFFSET;
    // Space (32) is left out because its glyph may be blank, and the range ends at 126, the last
    // printable character.
    for (int character = 33; character < 127; character++) {
        uint8_t largebits = 0, smallbits = 0;
        for (int row = 0; row < 8; row++) {
            // Merging the eight rows leaves a bit set for each column used anywhere in the glyph.
            // A glyph takes 8 bytes, so 'A' (65) starts at 520.
            largebits |= large[character * 8 + row];
            smallbits |= small[character * 8 + row];
        }
        EXPECT_NE(largebits, 0) << "8 x 8 glyph " << character;
        EXPECT_NE(smallbits, 0) << "small glyph " << character;
        // Blank outer columns keep neighbouring characters apart.
        EXPECT_EQ(largebits & 0x81, 0) << "8 x 8 glyph " << character;
        // Small glyphs may use only the three columns of bits 3 to 5; a pixel at 0x40, for
        // example, survives the mask and fails.
        EXPECT_EQ(smallbits & ~0x38, 0) << "small glyph " << character;
    }
}

TEST(DefaultDataGroup, HoldsEveryEngineFileAsTheLooseCopyHasIt) {
    ASSERT_GE(addgroupfile((DATADIR + "/stuff.dat").c_str()), 0);
    for (const char* name : {"palette.dat", "tables.dat", "tiles000.art", "voxel000.dmq", "voxel001.dmq", "vozuzaro.map"}) {
        const std::vector<uint8_t> loose = readfile(DATADIR + "/" + name);
        // "GRP:" skips loose files, so this reads the archived copy even beside the loose one.
        const int handle = openresource((std::string("GRP:") + name).c_str(), 0);
        ASSERT_GE(handle, 0) << name;
        // The spare byte lets an archived copy that is longer than the loose one show up as
        // longer, where an exact buffer would cut it to a match.
        std::vector<uint8_t> grouped(loose.size() + 1);
        // A negative result from the read becomes an empty vector, which then fails the comparison
        // with a loose file that has contents.
        grouped.resize(std::max(0, readresource(handle, grouped.data(), static_cast<int32_t>(grouped.size()))));
        closeresource(handle);
        EXPECT_EQ(grouped, loose) << name;
    }
    // The group files are process-wide state, so they are closed before another test runs.
    closegroupfiles();
}

TEST(DefaultDataGenerator, WritesTheSameBytesEveryRun) {
    const std::string again = freshtestdirectory("makedata");
    // The generator is found relative to the data directory, and both its output streams go to a
    // file that the failure message can point to.
    const std::string command = DATADIR + "/../tools/makedata " + again + " > " + again + "/output.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << again << "/output.txt";
    for (const char* name : {"palette.dat", "tables.dat", "tiles000.art", "voxel000.dmq", "voxel001.dmq",
                             "stuff.dat", "game.cfg", "vozuzaro.map"}) {
        const std::vector<uint8_t> first = readfile(DATADIR + "/" + name), second = readfile(again + "/" + name);
        EXPECT_EQ(first, second) << name;
    }
}

}  // namespace

#endif
