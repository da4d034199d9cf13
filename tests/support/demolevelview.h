// A fixture for the tests that draw the demo level into a frame in memory, in any render mode.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

// Set up: the demo map read in the data set's directory (see loaddemomap), the translucency
// table, and the engine drawing into `frame` in the classic mode. Torn down: the classic mode
// again, no view roll, no frame, and the directory the test ran in.
class DemoLevelView : public ::testing::Test {
protected:
    DemoLevelView(int width, int height, int pitch);
    void SetUp() override;
    void TearDown() override;

    const int width, height, pitch;
    char previous[PATH_MAX] = {};
    std::vector<uint8_t> frame;
};
