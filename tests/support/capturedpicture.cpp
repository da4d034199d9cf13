// A screen capture and Pillow's reading of it.
#include "tests/support/capturedpicture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "console/enginecommands.h"
#include "render/classic/capture.h"

// Captures the screen, works out the file name the capture should have used and has Pillow read
// that file.
void captureandread(int format, const std::string& directory, CapturedPicture& captured) {
    screencaptureformat = format;
    // Read before the capture, so the name uses the counter as it stood then.
    const int16_t number = capturecounter;
    ASSERT_EQ(capturescreen("captxxxx.tga", 0), 0);
    char name[32];
    std::snprintf(name, sizeof name, "capt%04d.%s", number, format == 0 ? "tga" : format == 1 ? "pcx" : "png");
    captured.name = name;
    captured.picture = readwithpillow(directory + "/" + name);
}
