// Cel pictures: a palette of 6-bit components and one byte per pixel.
#pragma once

#include "tools/builder/bytewriter.h"
#include "tools/builder/picturesource.h"

// Colours are cut to 6 bits per component. Empty when the picture has more than 256 colours.
ByteBuffer encodecel(const PictureSource &picture);
