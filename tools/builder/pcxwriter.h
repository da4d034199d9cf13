// PCX output (version 5, run-length coded): one plane with a closing palette, or three planes.
#pragma once

#include "tools/builder/bytewriter.h"
#include "tools/builder/picturesource.h"

// Lines are padded to an even byte count, as the format asks. Empty when one plane is asked
// for and the picture has more than 256 colours.
ByteBuffer encodepcx(const PictureSource &picture, int planes);
