// Replacement records and palette tints: one record per pair, the limit, tints out of range, and
// which record a polygon of a palette is textured with.
#include "render/polygon/replacements.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the global tables of replacement pictures and palette tints through the functions that
// fill and search them. A definition returns 0 when it is stored and -1 when it is refused; a
// search returns an index into replacements, or -1. The tables outlive a test, so each test resets
// them before it starts and again at its end.
TEST(Replacements, OnePairKeepsOneRecordWithTheLaterName) {
    resetreplacements();
    EXPECT_EQ(definereplacement(12, 0, 0, 0, 64, 64, "first.png"), 0);
    EXPECT_EQ(definereplacement(12, 0, 0, 0, 64, 64, "second.png"), 0);
    EXPECT_EQ(definereplacement(12, 5, 0, 0, 64, 64, "palette5.png"), 0);
    EXPECT_EQ(replacementcount, 2);
    ASSERT_GE(findreplacement(12, 0), 0);
    EXPECT_STREQ(replacements[findreplacement(12, 0)].filename, "second.png");
    EXPECT_STREQ(replacements[findreplacement(12, 5)].filename, "palette5.png");
    EXPECT_EQ(findreplacement(12, 1), -1);
    // Keys of out-of-range pairs would alias real ones (tile 9216 of palette 0 is tile 0 of 1).
    EXPECT_EQ(definereplacement(TILELIMIT, 0, 0, 0, 1, 1, "x.png"), -1);
    EXPECT_EQ(definereplacement(0, 256, 0, 0, 1, 1, "x.png"), -1);
    EXPECT_EQ(definereplacement(-1, 0, 0, 0, 1, 1, "x.png"), -1);
    EXPECT_EQ(findreplacement(TILELIMIT, 0), -1);
    resetreplacements();
    EXPECT_EQ(findreplacement(12, 0), -1);
}

TEST(Replacements, TheRecordAfterTheLimitIsRefused) {
    resetreplacements();
    for (int i = 0; i < REPLACEMENTLIMIT; i++) ASSERT_EQ(definereplacement(i % TILELIMIT, i / TILELIMIT, 0, 0, 1, 1, "p.png"), 0);
    // The loop counts through the tiles first, so pair (5, 1) would come at i = TILELIMIT + 5. It
    // is new here as long as REPLACEMENTLIMIT is no greater than that; with a larger limit this
    // call would be a rename and return 0.
    EXPECT_EQ(definereplacement(5, 1, 0, 0, 1, 1, "one.png"), -1);
    EXPECT_EQ(definereplacement(5, 0, 0, 0, 1, 1, "again.png"), 0);  // an existing pair still takes a new name
    EXPECT_STREQ(replacements[findreplacement(5, 0)].filename, "again.png");
    resetreplacements();
}

TEST(Replacements, TintsIgnorePalettesOutsideTheTableAsSixteenBitNumbers) {
    resetreplacements();
    settint(300, 1, 2, 3, 0);
    settint(-1, 1, 2, 3, 0);
    for (const TintRec &tint : tints) EXPECT_EQ(tint.red, 255);
    settint(65536 + 5, 10, 20, 30, TINTINVERT);  // 5 as a 16-bit number
    EXPECT_EQ(tints[5].red, 10);
    EXPECT_EQ(tints[5].effects, TINTINVERT);
    // Channels clamp instead of wrapping: -4 gives 0 and 400 gives 255, where a bare cast to a
    // byte would give 252 and 144.
    settint(6, -4, 400, 128, 0);
    EXPECT_EQ(tints[6].red, 0);
    EXPECT_EQ(tints[6].green, 255);
    EXPECT_EQ(tints[6].blue, 128);
    resetreplacements();
    EXPECT_EQ(tints[5].red, 255);
}

TEST(Replacements, APaletteBorrowsPaletteZerosPictureOnlyWithoutTintEffects) {
    resetreplacements();
    ASSERT_EQ(definereplacement(40, 0, 0, 0, 64, 64, "base.png"), 0);
    ASSERT_EQ(definereplacement(41, 0, 0, 0, 64, 64, "base41.png"), 0);
    ASSERT_EQ(definereplacement(41, 6, 0, 0, 64, 64, "own41.png"), 0);
    settint(5, 255, 128, 0, 0);
    // White leaves the effect as the one thing that can stop palette 6 from borrowing; palette 5
    // above has a colour but no effect.
    settint(6, 255, 255, 255, TINTGREYSCALE);
    EXPECT_EQ(choosereplacement(40, 5), findreplacement(40, 0)) << "palette 5 shows palette 0's picture in its tint";
    EXPECT_EQ(choosereplacement(40, 6), -1) << "a tint with effects needs a picture of its own";
    EXPECT_EQ(choosereplacement(41, 6), findreplacement(41, 6));
    EXPECT_EQ(choosereplacement(42, 5), -1);
    resetreplacements();
}

}  // namespace
