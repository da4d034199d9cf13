// The sine table of the tests that turn and move without reading the data set's tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "world/tables.h"

// Fills the sine table as "tables.dat" defines it, and the square-root tables.
void fillsineandsqrttables();

// A suite whose tests need those tables: they are filled when the suite starts, and the world's
// sine table is put back when it ends, so that other suites find it as they left it.
class FilledSineTable : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

private:
    static int16_t savedsines[SINEENTRIES];
};
