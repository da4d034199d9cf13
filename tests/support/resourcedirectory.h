// A fixture for the tests that open resources inside a directory of their own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Torn down: what `open` opened is closed, the group files are forgotten, and the directory
// the test ran in is the working one again.
class ResourceDirectory : public ::testing::Test {
protected:
    void TearDown() override;
    // Makes `directory` the working directory, keeping the one the test ran in; call it inside
    // ASSERT_NO_FATAL_FAILURE.
    void enter(const std::string& directory);
    // openresource, with the handle closed when the test ends.
    int open(const char* name, int mode = 0);

    std::string previousdirectory;
    std::vector<int> opened;
};
