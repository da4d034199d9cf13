// The math tables: the computed ones and those taken from "tables.dat".
#include "world/tables.h"

#include "tests/support/colourfiles.h"
#include "world/byteformat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The tables are globals shared by the tests. Zeroing them first means that a value found later
// was written by the call under test.
void cleartables() {
    std::memset(sinetable, 0, sizeof sinetable);
    std::memset(arctantable, 0, sizeof arctantable);
    std::memset(largefontbits, 0, sizeof largefontbits);
    std::memset(smallfontbits, 0, sizeof smallfontbits);
    std::memset(brightnesstables, 0, sizeof brightnesstables);
}

TEST(Tables, FileTablesArePlacedAndTheArctangentCompleted) {
    cleartables();
    const std::vector<uint8_t> file = testtablesfile();
    ASSERT_EQ(decodetablesfile(file.data(), static_cast<int64_t>(file.size())), 0);
    // A quarter turn is 512 entries, so the peak is at 512 and the trough at 1536.
    EXPECT_EQ(sinetable[512], 16384);
    EXPECT_EQ(sinetable[1536], -16384);
    EXPECT_EQ(sinetable[0], 0);
    // The file holds only the first part of the arctangent table. The rest is its mirror image
    // with the sign changed: the last entry is minus entry 0.
    for (int i = 0; i < ARCTANFILEENTRIES; i++) {
        ASSERT_EQ(arctantable[i], readle16(file.data() + TABLESARCTANOFFSET + 2 * i));
        ASSERT_EQ(arctantable[ARCTANENTRIES - 1 - i], -arctantable[i]);
    }
    EXPECT_EQ(largefontbits[300], 300 % 251);
    EXPECT_EQ(smallfontbits[1023], 255 - 1023 % 251);
}

TEST(Tables, ShortFileLeavesTheTablesAlone) {
    cleartables();
    const std::vector<uint8_t> file = testtablesfile();
    // Only the length passed is short, by one byte. Nothing may be decoded before the length is
    // checked, so even tables that would fit stay zero.
    EXPECT_EQ(decodetablesfile(file.data(), TABLESFILEBYTES - 1), -1);
    EXPECT_EQ(sinetable[512], 0);
    EXPECT_EQ(largefontbits[300], 0);
}

TEST(Tables, ReciprocalsAndBrightnessCurves) {
    buildreciprocaltable();
    EXPECT_EQ(reciprocaltable[0], 1 << 30);
    // Both values fit 2^41 / (2048 + i): entry 0 gives 2^30 and entry 2047 divides by 4095. 2^41
    // needs 64 bits before the division.
    EXPECT_EQ(reciprocaltable[2047], static_cast<int32_t>((int64_t{1} << 41) / 4095));
    buildbrightnesstables();
    // Level 0 leaves values unchanged, so level 1 must already lift 128 above 128.
    for (int v = 0; v < 256; v++) ASSERT_EQ(brightnesstables[0][v], v);
    for (int level = 1; level < BRIGHTNESSLEVELS; level++) {
        EXPECT_EQ(brightnesstables[level][0], 0);
        // Accepts 254 as well as 255, which leaves room for a rounding loss of one.
        EXPECT_GE(brightnesstables[level][255], 254);
        EXPECT_GT(brightnesstables[level][128], brightnesstables[level - 1][128]);
    }
}

TEST(Tables, ReadingTheFileBuildsEveryTable) {
    WorkingDirectory directory("tables");
    cleartables();
    ASSERT_TRUE(directory.write("tables.dat", testtablesfile()));
    readtablesfile();
    EXPECT_EQ(sinetable[512], 16384);
    EXPECT_EQ(brightnesstables[15][128], 200);
    EXPECT_EQ(sqrtroottable[0], 724);
    EXPECT_EQ(reciprocaltable[0], 1 << 30);
}

TEST(Tables, MissingOrShortFileIsReportedAndLeavesFileTablesZero) {
    WorkingDirectory directory("tables");
    // The pass without a file has to come first, since the file written in the second pass stays
    // in the directory.
    for (bool present : {false, true}) {
        cleartables();
        // cleartables leaves this table alone, so it is zeroed here to show that it is computed
        // even when the file cannot be used.
        std::memset(sqrtroottable, 0, sizeof sqrtroottable);
        if (present) {
            std::vector<uint8_t> file = testtablesfile();
            file.resize(5000);
            ASSERT_TRUE(directory.write("tables.dat", file));
        }
        // Only keeps the message out of the test output; its text is not compared.
        testing::internal::CaptureStdout();
        readtablesfile();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(sinetable[512], 0);
        EXPECT_EQ(brightnesstables[15][128], 0);
        EXPECT_EQ(sqrtroottable[0], 724);
    }
}

}  // namespace
