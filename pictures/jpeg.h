// JPEG pictures: baseline and extended sequential Huffman coding, grey or YCbCr, any sampling.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

// 0, or -1 for a picture without its tables, a zero or too large size, or a progressive or
// otherwise unsupported coding.
int decodejpeg(const uint8_t *file, size_t length, const PictureTarget &target);
