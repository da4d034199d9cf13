// BMP pictures: Windows and OS/2 headers, 1 to 32 bits per pixel, bit fields, either row order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

// 0, or -1 for a bad header, a compression other than none or bit fields, or a size beyond
// PICTURESIZELIMIT.
int decodebmp(const uint8_t *file, size_t length, const PictureTarget &target);
