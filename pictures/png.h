// PNG pictures: every colour type at depths 1 to 8, Adam7 interlacing, PLTE and tRNS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

// 0, or -1 for a bad signature or header, a 16-bit depth, a row wider than 65535 bytes or a
// picture beyond PICTURESIZELIMIT.
int decodepng(const uint8_t *file, size_t length, const PictureTarget &target);
