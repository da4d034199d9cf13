// The definitions language: statements, their messages, includes and what they define.
#include "definitions/deffile.h"

#include <gtest/gtest.h>

#include <string>

#include "definitions/symbols.h"
#include "render/polygon/models.h"
#include "render/polygon/replacements.h"
#include "tools/builder/creaturemodel.h"
#include "tests/support/colourfiles.h"
#include "tests/support/logcapture.h"
#include "tools/builder/voxelbuilder.h"
#include "world/voxelformat.h"
#include "world/voxels.h"

namespace {

// A voxel file of one small cube.
std::vector<uint8_t> testvoxelfile() {
    VoxelGrid grid(4, 4, 4);
    for (int x = 0; x < 4; x++)
        for (int y = 0; y < 4; y++)
            for (int z = 0; z < 4; z++) grid.set(x, y, z, 5);
    // The colours do not matter here: the tests look at loading and tile ranges only.
    const std::vector<uint8_t> palette(VOXELPALETTEBYTES, 7);
    // A single level is enough, and the loading test looks for it in voxellevels[1][0].
    const std::vector<std::vector<uint8_t>> levels = {encodevoxellevel(voxellevelfromgrid(grid))};
    return encodevoxelfile(levels, palette.data());
}

// Puts the global voxel, model and replacement state back to its start before each test. Texts go
// through real files in a directory of their own, because include statements open files by name.
class Definitions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(loadpics("tiles000.art", 1048576), 0);  // no art: the cache is all free
        resetvoxels();
        voxelcount = 0;
        // A negative number means that nothing is current, so a tile statement that comes before a
        // successful load has nothing to bind to.
        currentvoxel = -1;
        currentmodel = -1;
        resetreplacements();
    }
    // ASSERT_TRUE needs a function that returns void, and it leaves only this helper: after a
    // failed write the calling test goes on.
    void write(const std::string &name, const std::string &text) {
        ASSERT_TRUE(directory.write(name, std::vector<uint8_t>(text.begin(), text.end())));
    }
    // Loads the text as "main.def"; returns what was reported.
    std::string run(const std::string &text) {
        write("main.def", text);
        startlogcapture();
        // The result is 0 even when statements in the file are wrong; such errors show up in the
        // log alone.
        EXPECT_EQ(loaddeffile("main.def"), 0);
        return finishlogcapture();
    }
    WorkingDirectory directory{"definitions"};
};

TEST_F(Definitions, UnknownWordsAreReportedAndParsingGoesOn) {
    // The numbers are palette, red, green, blue and effects, so palette 3 gets red 10 and blue 30
    // although the line before it failed.
    const std::string log = run("bogus\ndefinetint 3 10 20 30 1\n");
    EXPECT_EQ(log, "Error on line main.def:1.\n");
    EXPECT_EQ(tints[3].red, 10);
    EXPECT_EQ(tints[3].blue, 30);
    EXPECT_EQ(tints[3].effects, 1);
}

TEST_F(Definitions, TexturesRegisterOnlyWithAValidTileAndPalette) {
    // DOOR is never defined, so the second texture is refused and the count stays at 1. The quotes
    // keep the blank in the file name.
    std::string log = run("define WALL 12\ndefinetexture WALL 0 0 0 64 64 \"pics/wall one.png\"\n"
                          "definetexture DOOR 0 0 0 64 64 door.png\n");
    EXPECT_EQ(log, "Invalid symbol name or numeric constant for tile number on line main.def:2\n");
    const int record = findreplacement(12, 0);
    ASSERT_GE(record, 0);
    EXPECT_STREQ(replacements[record].filename, "pics/wall one.png");
    EXPECT_EQ(replacementcount, 1);

    // A bad x-centre abandons the statement: the rest is read as words, each an error.
    log = run("definetexture 5 0 middle 0 64 64 five.png\n");
    EXPECT_EQ(log, "Invalid numeric constant for x-center on line main.def:0\n"
                   "Error on line main.def:0.\nError on line main.def:0.\nError on line main.def:0.\n"
                   "Error on line main.def:1.\n");
    EXPECT_EQ(findreplacement(5, 0), -1);
}

TEST_F(Definitions, SymbolsKeepTheirFirstValueAndCrossIncludes) {
    write("inner.def", "definetint BLUE 0 0 255 0\ndefine INNER 7\n");
    // Names ignore case, so the second define is refused and BLUE stays 4, which is the palette
    // the included file then tints. INNER comes from the included file and is still known after
    // it, giving palette 7.
    const std::string log = run("define BLUE 4\ndefine blue 5\ninclude inner.def\ndefinetint INNER 1 2 3 0\n");
    EXPECT_EQ(log, "Symbol blue was not redefined to 5 on line main.def:1\n");
    EXPECT_EQ(tints[4].blue, 255);
    EXPECT_EQ(tints[5].blue, 255);  // untouched
    EXPECT_EQ(tints[7].red, 1);
    EXPECT_EQ(symbolstoreused, 0);  // emptied when the load ends
}

// Covers a file including itself, a loop through two files and a chain that is too long. A refusal
// drops only that include: the tint after it in self.def is still stored.
TEST_F(Definitions, IncludesThatLoopOrNestTooDeepAreRefused) {
    write("self.def", "include self.def\ndefinetint 9 1 1 1 0\n");
    std::string log = run("include self.def\ninclude missing.def\n");
    EXPECT_EQ(log, "self.def includes itself; include refused on line self.def:1\n"
                   "Failure including missing.def on line main.def:2\n");
    EXPECT_EQ(tints[9].red, 1);

    write("a.def", "include b.def\n");
    write("b.def", "include a.def\n");
    log = run("include a.def\n");
    // a.def is still being read when b.def asks for it. The message gives the place of the refused
    // statement, so it names b.def.
    EXPECT_EQ(log, "a.def includes itself; include refused on line b.def:1\n");

    // main.def counts as the first level, so main.def and d0 to d14 make 16 and d15 is the first
    // one refused. The files after it are never reached.
    for (int i = 0; i < 20; i++) write("d" + std::to_string(i) + ".def", "include d" + std::to_string(i + 1) + ".def\n");
    log = run("include d0.def\n");
    EXPECT_EQ(log, "Includes nest deeper than 16; d15.def refused on line d14.def:1\n");

    // The text ends right after the word, so there is no file name to read.
    log = run("define X 1\ninclude");
    EXPECT_EQ(log, "Unexpected EOF in T_INCLUDE on line main.def:1\n");
}

// A file that includes itself under names that all reach it ("./", ".//", ...) branches at
// every level; the whole load stays within the include count.
TEST_F(Definitions, IncludesUnderManyNamesForOneFileStopAtTheCount) {
    // Seven spellings, with one to seven slashes, reach the same file. Each refused redefinition
    // of RUNS in the log then marks one more run of it.
    std::string text = "define RUNS 1\n";
    for (int k = 1; k <= 7; k++) text += "include ." + std::string(k, '/') + "alias.def\n";
    write("alias.def", text);
    const std::string log = run("include alias.def\n");
    size_t runs = 0, refusals = 0;
    // Stepping one character past a match keeps find from returning the same one again.
    for (size_t at = 0; (at = log.find("Symbol RUNS was not redefined", at)) != std::string::npos; at++) runs++;
    for (size_t at = 0; (at = log.find("More than 1024 includes;", at)) != std::string::npos; at++) refusals++;
    EXPECT_EQ(runs, static_cast<size_t>(INCLUDECOUNTLIMIT - 1));  // every included file but the first defines again
    EXPECT_GT(refusals, 0u);
    EXPECT_EQ(includecount, INCLUDECOUNTLIMIT);
}

TEST_F(Definitions, TintsIgnorePalettesOutOfRange) {
    // Palettes 300 and -1 are dropped without a message. In the third line green is not a number,
    // so the whole statement is given up, red 1 included, and the remaining 3 and 0 are each
    // reported as unknown words.
    const std::string log = run("definetint 300 1 2 3 0\ndefinetint -1 1 2 3 0\ndefinetint 2 1 green 3 0\n");
    EXPECT_EQ(log, "Invalid numeric constant for green blue on line main.def:2\n"
                   "Error on line main.def:2.\nError on line main.def:3.\n");
    for (const TintRec &tint : tints) EXPECT_EQ(tint.red, 255);
}

TEST_F(Definitions, ModelsBindFramesToTilesAndAddAnimations) {
    ASSERT_TRUE(directory.write("creature.md2", encodemd2(creaturemodel("creature.png"))));
    resetmodels();
    // Covers a reversed tile range, unknown frame names and a tile past the end. An animation from
    // crawl8 to crawl1 is refused at its end name, because that frame lies before the start.
    std::string log = run("definemodel creature.md2 1.5 2\ndefinemodelframe stand1 20 10\n"
                          "definemodelframe nosuch 1 1\ndefinemodelframe stand2 9215 9216\n"
                          "definemodelanim crawl1 crawl8 10 0\ndefinemodelanim crawl8 crawl1 10 0\n"
                          "definemodelanim nosuch crawl1 10 0\n");
    EXPECT_EQ(log, "Warning: backwards tile range on line main.def:1\nInvalid frame name on line main.def:2\n"
                   "Invalid tile number on line main.def:3\nInvalid ending frame name on line main.def:5\n"
                   "Invalid starting frame nameon line main.def:6\n");
    ASSERT_EQ(currentmodel, 0);
    EXPECT_EQ(models[0].scale, 1.5f);
    // Tiles 9 and 21 lie just outside the range given as 20 to 10, which shows that both ends are
    // included and no more.
    for (int tile = 9; tile <= 21; tile++) EXPECT_EQ(tilemodel[tile].model, tile >= 10 && tile <= 20 ? 0 : -1) << tile;
    // The range 9215 to 9216 is refused at 9216, after 9215 has been bound, so a statement that
    // fails can leave part of its work in place.
    EXPECT_EQ(tilemodel[9215].model, 0);
    const ModelAnimRec *animation = findmodelanimation(0, tilemodel[10].frame + 4);  // crawl1 follows stand1..4
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->rate, 655);

    // A failed load leaves no current model, so the statements after it are ignored with a warning
    // and do not touch model 0.
    log = run("definemodel absent.md2 1 0\ndefinemodelframe stand1 1 2\ndefinemodelanim crawl1 crawl8 10 0\n");
    EXPECT_EQ(log, "Failure loading MD2 model absent.md2!\n  (it cannot be read)\nWarning: Ignoring frame definition.\n"
                   "Warning: Ignoring animation definition.\n");
    EXPECT_LT(currentmodel, 0);
    resetmodels();
}

TEST_F(Definitions, VoxelsLoadAndClaimTileRanges) {
    // The first statement has no voxel to bind to, and the failed load uses up no number, so the
    // count stays 0.
    std::string log = run("definevoxeltiles 1 2\ndefinevoxel missing.dmq\ndefinevoxeltiles 9000 9300\n");
    EXPECT_EQ(log, "Warning: Ignoring voxel tiles definition.\nFailure loading voxel file \"missing.dmq\"\n"
                   "Invalid tile range on line main.def:2\n");
    EXPECT_EQ(voxelcount, 0);

    ASSERT_TRUE(directory.write("cube.dmq", testvoxelfile()));
    // Starting at 1 gives the new voxel number 1, so tile entries left at 0 could not pass for
    // bound ones.
    voxelcount = 1;
    log = run("definevoxel cube.dmq\ndefinevoxeltiles 30 20\n");
    EXPECT_EQ(log, "Warning: backwards tile range on line main.def:1\n");
    EXPECT_EQ(voxelcount, 2);
    EXPECT_EQ(currentvoxel, 1);
    EXPECT_NE(voxellevels[1][0], nullptr);
    for (int tile = 19; tile <= 31; tile++) EXPECT_EQ(tilevoxel[tile], tile >= 20 && tile <= 30 ? 1 : -1) << tile;

    // Setting the count alone makes the table look full. The load is then refused and the current
    // voxel stays as it was.
    voxelcount = VOXELMODELLIMIT;
    log = run("definevoxel cube.dmq\n");
    EXPECT_EQ(log, "Maximum number of voxels already defined.\n");
    EXPECT_EQ(currentvoxel, 1);
}

TEST_F(Definitions, MissingFileGivesMinusOneWithoutAMessage) {
    // Only the top file fails silently; a missing include is reported by the statement that names
    // it.
    startlogcapture();
    EXPECT_EQ(loaddeffile("absent.def"), -1);
    EXPECT_EQ(finishlogcapture(), "");
}

}  // namespace
