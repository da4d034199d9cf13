// Screen captures read back by Pillow, for the tests that check what the capture wrote.
#pragma once

#include <string>

#include "tests/support/pictureoracle.h"

struct CapturedPicture {
    std::string name;       // the file's name, as the capture numbered it
    OraclePicture picture;  // what Pillow read from it
};

// Captures the screen in `format` (0 TGA, 1 PCX, 2 PNG) into the working directory, which is
// `directory`, and reads the file back; call it inside ASSERT_NO_FATAL_FAILURE.
void captureandread(int format, const std::string& directory, CapturedPicture& captured);
