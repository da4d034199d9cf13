// Engine start-up and shut-down: the TORVEX_NOP6 setting, a start without "tables.dat", and
// a shut-down that gives back everything the loaders took.
#include "world/engine.h"

#include "render/classic/camera.h"
#include "render/classic/projection.h"
#include "tests/support/artwriter.h"
#include "tests/support/colourfiles.h"
#include "world/palette.h"
#include "world/tables.h"
#include "world/tiles.h"
#include "world/voxels.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Each spelling is tried against a fresh flag. Letter case makes no difference, but the whole
// value has to match: "TRUE " with its trailing space leaves the routines on, as do "yes", an
// empty value and an unset variable. The printed line is expected only when the routines are
// switched off.
TEST(Engine, P6SettingTurnsTheOptimisedRoutinesOff) {
    struct Case {
        const char* value;  // null: unset
        bool optimised;
    };
    for (const Case& c : {Case{"true", false}, {"TRUE", false}, {"TrUe", false}, {"yes", true},
                          {"TRUE ", true}, {"", true}, {nullptr, true}}) {
        if (c.value != nullptr) setenv("TORVEX_NOP6", c.value, 1);
        else unsetenv("TORVEX_NOP6");
        // Set back to true for each case, so that a false left by an earlier spelling cannot pass
        // for the result of this one.
        optimisedroutines = true;
        testing::internal::CaptureStdout();
        checkp6setting();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(optimisedroutines, c.optimised) << (c.value ? c.value : "unset");
        EXPECT_EQ(printed, c.optimised ? "" : "Disabling P6 optimizations.\n");
    }
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    unsetenv("TORVEX_NOP6");
}

TEST(Engine, StartsWithoutTablesAndShutsDownEverythingTheLoadersTook) {
    WorkingDirectory directory("engine");
    ASSERT_TRUE(directory.write("palette.dat", testpalettefile()));
    ASSERT_TRUE(directory.write("tiles000.art", artfileimage(0, {patterntile(4, 4, 1)})));
    std::fill(std::begin(sinetable), std::end(sinetable), 0);  // another test may have read tables.dat
    testing::internal::CaptureStdout();
    engineinit();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(paletteloaded);
    EXPECT_NE(lookuptables[0], nullptr);
    // The table was zeroed above, so a zero here after start-up shows that no sine values were
    // read.
    EXPECT_EQ(sinetable[512], 0);
    EXPECT_EQ(sqrtroottable[0], 724);
    EXPECT_EQ(tilevoxel[0], -1);
    EXPECT_EQ(voxellocks[511][4], VOXELLOCK);
    EXPECT_EQ(shadedistance, 512);
    EXPECT_EQ(skyshadedistance, 512);

    // From here to the shut-down the engine is given things to release: an art file, a fetched
    // tile, an extra lookup table and the projection arrays.
    ASSERT_EQ(loadpics("tiles000.art", 1048576), 0);
    fetchtile(0);
    uint8_t identity[256];
    for (int c = 0; c < 256; c++) identity[c] = static_cast<uint8_t>(c);
    makelookup(17, identity, 24, 24, 24, true);
    allocateprojection(200);
    engineshutdown();
    EXPECT_EQ(rowslope, nullptr);
    EXPECT_EQ(tilecachememory, nullptr);
    EXPECT_EQ(tilepixels[0], nullptr);
    EXPECT_EQ(artfilehandle, -1);
    EXPECT_EQ(blendtable, nullptr);
    // The loop visits each slot, so it covers table 0 from the palette file as well as table 17
    // made above.
    for (uint8_t* table : lookuptables) EXPECT_EQ(table, nullptr);
}

}  // namespace
