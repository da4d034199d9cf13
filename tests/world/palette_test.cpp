// Palette loading, the nearest-colour search, extra lookup tables and brightness.
#include "world/palette.h"

#include "render/classic/pixelbatch.h"
#include "render/classic/spans.h"
#include "tests/support/colourfiles.h"
#include "world/byteformat.h"
#include "world/tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Loads the test palette file through the file layer, as the engine start-up does.
class Palette : public ::testing::Test {
protected:
    // Earlier tests may have left tables, pointers and the loaded flag behind. They are cleared
    // before the read, so what the tests then find set, including the pointers in pixelbatch,
    // comes from this read.
    void SetUp() override {
        ASSERT_TRUE(directory.write("palette.dat", testpalettefile()));
        freecolourtables();
        paletteloaded = false;
        settranslucencytable(nullptr);
        setflatspanshade(nullptr);
        readpalettefile();
        ASSERT_TRUE(paletteloaded);
    }
    void TearDown() override { freecolourtables(); }
    // As a member it is created before SetUp runs and destroyed after TearDown, so the directory
    // is there whenever a test rewrites palette.dat.
    WorkingDirectory directory{"palette"};
};

// A palette of far-away filler colours with a few chosen entries.
void setpalette(const std::vector<std::pair<int, std::array<uint8_t, 3>>>& entries) {
    for (int i = 0; i < 256; i++) {
        basepalette[3 * i] = basepalette[3 * i + 1] = basepalette[3 * i + 2] = 63;
    }
    for (const auto& [index, colour] : entries)
        std::memcpy(basepalette + 3 * index, colour.data(), 3);
    // The search uses a grid built from the palette, so writing basepalette directly calls for a
    // rebuild before nearestcolour is asked.
    buildcolourgrid();
}

TEST_F(Palette, ReadsEveryPartOfTheFile) {
    const std::vector<uint8_t> palette = testpalette();
    EXPECT_EQ(std::vector<uint8_t>(basepalette, basepalette + PALETTEBYTES), palette);
    EXPECT_EQ(shadecount, TESTSHADECOUNT);
    const std::vector<uint8_t> lookup = testlookup(TESTSHADECOUNT);
    EXPECT_EQ(0, std::memcmp(lookuptables[0], lookup.data(), lookup.size()));
    // The blend of 200 and 100 in the test file is 150, halfway between them.
    EXPECT_EQ(blendtable[200 * 256 + 100], 150);
    EXPECT_EQ(pixelbatch.blendtable, blendtable);
    EXPECT_EQ(pixelbatch.flatshade, lookuptables[0]);
}

TEST_F(Palette, DamagedFilesAreRefusedAndTheLoadedTablesKept) {
    // The addresses are kept, not just the contents, so freeing the tables and loading equal ones
    // again would count as a change.
    const uint8_t* lookup = lookuptables[0];
    const uint8_t* blend = blendtable;
    std::vector<uint8_t> colourbeyondsixbits = testpalettefile();
    // Byte 7 is the green part of colour 2, and 64 is the first value that does not fit in six
    // bits. The loop below reads the same byte of basepalette to see that the bad value never got
    // there.
    colourbeyondsixbits[7] = 64;
    std::vector<uint8_t> noshades = testpalettefile();
    writele16(noshades.data() + PALETTESHADECOUNTOFFSET, 0);
    std::vector<uint8_t> negativeshades = testpalettefile();
    writele16(negativeshades.data() + PALETTESHADECOUNTOFFSET, -5);
    std::vector<uint8_t> cutshort = testpalettefile();
    cutshort.resize(cutshort.size() - 1);
    std::vector<uint8_t> headeronly = testpalettefile();
    // 500 bytes end inside the colours themselves, which take 256 × 3 = 768.
    headeronly.resize(500);
    for (const std::vector<uint8_t>* file :
         {&colourbeyondsixbits, &noshades, &negativeshades, &cutshort, &headeronly}) {
        ASSERT_TRUE(directory.write("palette.dat", *file));
        readpalettefile();
        EXPECT_EQ(lookuptables[0], lookup);
        EXPECT_EQ(blendtable, blend);
        EXPECT_EQ(shadecount, TESTSHADECOUNT);
        EXPECT_EQ(basepalette[7], testpalette()[7]);
    }
}

TEST_F(Palette, ANewPaletteDropsLookupsSizedForTheOldOne) {
    uint8_t identity[256];
    for (int c = 0; c < 256; c++) identity[c] = static_cast<uint8_t>(c);
    makelookup(17, identity, 24, 24, 24, true);
    ASSERT_NE(lookuptables[17], nullptr);
    // The new file has 64 shades, so table 17, made for the old count, would be too short for the
    // higher ones.
    ASSERT_TRUE(directory.write("palette.dat", testpalettefile(64)));
    readpalettefile();
    EXPECT_EQ(shadecount, 64);
    EXPECT_EQ(lookuptables[17], nullptr);
    makelookup(17, identity, 24, 24, 24, true);
    // Shade 63 of 64 has moved 63/64 of the way to (24, 24, 24). Red goes 63 - 38.4, green 9 +
    // 14.8 and blue 0 + 23.6; rounding down gives (24, 14 + 9, 23), that is (24, 23, 23).
    EXPECT_EQ(lookuptables[17][63 * 256 + 255], nearestcolour(24, 23, 23));  // from (63, 9, 0)
}

TEST_F(Palette, ExactColoursFindThemselvesOrAnEarlierTwin) {
    for (int i = 0; i < 256; i++) {
        const int found = nearestcolour(basepalette[3 * i], basepalette[3 * i + 1], basepalette[3 * i + 2]);
        // In the test palette colours 250 to 255 repeat 10 to 15, and the lower index is returned:
        // 250 finds 10.
        EXPECT_EQ(found, i >= 250 ? i - 240 : i) << "colour " << i;
    }
}

TEST_F(Palette, NearestColourRulesOfTheGridAndTheFallBack) {
    // Equal distances in the +1 and -1 red neighbours: the +1 neighbour is visited first.
    setpalette({{1, {7, 4, 4}}, {200, {17, 4, 4}}});
    // Both entries are 5 away in red. Picking the lowest index would give 1, so 200 shows that the
    // visiting order decides.
    EXPECT_EQ(nearestcolour(12, 4, 4), 200);
    // Within one cell equal colours keep the lowest index.
    setpalette({{9, {20, 20, 20}}, {40, {20, 20, 20}}});
    EXPECT_EQ(nearestcolour(21, 20, 20), 9);
    // Beyond the bound (here 11 × 8² for blue) the grid's candidates do not count; the full
    // scan runs from 255 down and the highest of equal colours wins.
    setpalette({{3, {0, 0, 9}}, {9, {0, 0, 9}}});
    // Blue is 9 away, which costs 11 × 81 = 891, more than the bound of 11 × 64 = 704.
    EXPECT_EQ(nearestcolour(0, 0, 0), 9);
    // Nothing near at all: every filler is equally far, so the scan ends on the highest index.
    setpalette({});
    EXPECT_EQ(nearestcolour(0, 0, 0), 255);
}

TEST_F(Palette, RemapOnlyLookupReadsTableZeroThroughTheRemap) {
    uint8_t remap[256];
    // The sum wraps at 256, so colour 230 reads entry 6.
    for (int c = 0; c < 256; c++) remap[c] = static_cast<uint8_t>(c + 32);
    makelookup(16, remap, 0, 0, 0, true);
    ASSERT_NE(lookuptables[16], nullptr);
    for (int s : {0, 5, TESTSHADECOUNT - 1})
        for (int c : {0, 100, 230})
            EXPECT_EQ(lookuptables[16][s * 256 + c], lookuptables[0][s * 256 + remap[c]]);
    // Remapping table 0 onto itself reads entries before they change.
    std::vector<uint8_t> before(lookuptables[0], lookuptables[0] + 256 * TESTSHADECOUNT);
    makelookup(0, remap, 0, 0, 0, true);
    EXPECT_EQ(lookuptables[0][3 * 256 + 10], before[3 * 256 + 42]);
    // Entry 250 reads entry 26, since 282 wraps. A plain loop from 0 upwards would already have
    // put the old entry 58 there, so the old row has to be kept while the new one is written.
    EXPECT_EQ(lookuptables[0][3 * 256 + 250], before[3 * 256 + 26]);
}

TEST_F(Palette, TargetsOutsideSixBitsOnlyAllocate) {
    uint8_t identity[256];
    for (int c = 0; c < 256; c++) identity[c] = static_cast<uint8_t>(c);
    makelookup(20, identity, 64, 0, 0, true);
    ASSERT_NE(lookuptables[20], nullptr);
    // The filler 77 makes any write to the table visible. Each refused target has one component
    // outside 0 to 63, either too high or negative.
    std::memset(lookuptables[20], 77, 256 * TESTSHADECOUNT);
    for (const auto& [red, green, blue] : {std::array{64, 0, 0}, {0, 64, 0}, {0, 0, 200}, {-1, 0, 0}}) {
        makelookup(20, identity, red, green, blue, true);
        for (int i = 0; i < 256 * TESTSHADECOUNT; i++) ASSERT_EQ(lookuptables[20][i], 77);
    }
    // The target is a valid one here; with false as the last argument the table must still be
    // allocated.
    makelookup(21, identity, 8, 8, 48, false);
    EXPECT_NE(lookuptables[21], nullptr);
}

TEST_F(Palette, TintedLookupFadesFromEachColourToTheTarget) {
    uint8_t identity[256];
    for (int c = 0; c < 256; c++) identity[c] = static_cast<uint8_t>(c);
    makelookup(18, identity, 8, 8, 48, true);
    const uint8_t* table = lookuptables[18];
    // Shade 0 has not moved towards the target yet, so it holds the nearest match of each colour
    // itself, which for a repeated colour is its earlier twin.
    for (int c = 0; c < 256; c++)
        EXPECT_EQ(table[c], nearestcolour(basepalette[3 * c], basepalette[3 * c + 1], basepalette[3 * c + 2]));
    // The last shade has moved 31/32 of the way: within one grid step of (8, 8, 48).
    const uint8_t* last = table + 256 * (TESTSHADECOUNT - 1);
    for (int c : {0, 63, 255}) {
        const uint8_t* colour = basepalette + 3 * last[c];
        EXPECT_NEAR(colour[0], 8, 5);
        EXPECT_NEAR(colour[1], 8, 5);
        EXPECT_NEAR(colour[2], 48, 11);
    }
    // A middle shade is the nearest colour of the faded components, with the product in 64 bits.
    const int shade = 16, c = 7;
    // Shade 16 of 32 gives 32768, one half in 16-bit fixed point. The shift below rounds down,
    // also for negative steps: a difference of -5 moves by -3, not -2.
    const int32_t fraction = shade * 65536 / TESTSHADECOUNT;
    int faded[3];
    const int target[3] = {8, 8, 48};
    for (int k = 0; k < 3; k++)
        faded[k] = basepalette[3 * c + k] + static_cast<int32_t>(
            (static_cast<int64_t>(target[k] - basepalette[3 * c + k]) * fraction) >> 16);
    EXPECT_EQ(table[shade * 256 + c], nearestcolour(faded[0], faded[1], faded[2]));
}

TEST_F(Palette, BrightnessLevelsAndTheirLimit) {
    buildbrightnesstables();
    std::vector<uint8_t> palette(PALETTEBYTES, 0);
    palette[0] = 63;
    palette[1] = 32;
    palette[2] = 1;
    // Level 0 only scales six bits up to eight by a factor of 4: 63 gives 252, 32 gives 128 and 1
    // gives 4.
    setbrightnesslevel(0, palette.data(), 1);
    EXPECT_EQ(displaypalette[0].red, 252);
    EXPECT_EQ(displaypalette[0].green, 128);
    EXPECT_EQ(displaypalette[0].blue, 4);
    EXPECT_EQ(displaypalettebgr[0][0], 4);
    EXPECT_EQ(displaypalettebgr[0][2], 252);
    setbrightnesslevel(1, palette.data(), 1);
    const uint8_t level1 = displaypalette[0].green;
    setbrightnesslevel(15, palette.data(), 1);
    const uint8_t level15 = displaypalette[0].green;
    EXPECT_GT(level1, 128);
    EXPECT_GT(level15, level1);
    EXPECT_EQ(shadowpalette[0].green, level15);
    // A level above the highest is brought down to 15, so the stored level and the colours are
    // those of level 15.
    setbrightnesslevel(200, palette.data(), 1);
    EXPECT_EQ(brightnesslevel, 15);
    EXPECT_EQ(displaypalette[0].green, level15);
}

}  // namespace
