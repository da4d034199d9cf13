// This test program run again on a private Xvfb, for the tests that need a real display: the
// parent test starts the server and the child, and judges what the child printed.
#pragma once

#include <string>

struct XChildRun {
    int status = -1;  // the child's wait status; -1 when it was still running at the deadline
    std::string output;  // what it printed
};

// Runs this program on a fresh Xvfb with only the tests that `filter` matches (SDL on X11, sound
// dummy), in a fresh scratch directory named for `purpose` whose path the child finds in the
// environment variable `variable`. Fails the test when the server or the child does not start;
// call it inside ASSERT_NO_FATAL_FAILURE.
void runonxvfb(const char* purpose, const char* filter, const char* variable, XChildRun& run);

// Fails the test unless the child ended by the deadline with status 0 and all of its tests
// passed; then prints what it printed, into the parent's output.
void expectallpassed(const XChildRun& run);
