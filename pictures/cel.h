// Cel pictures: a 32-byte header, a palette of 6-bit components and one byte per pixel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

constexpr int CELHEADERBYTES = 32;
constexpr int CELPALETTEBYTES = 768;

// 0, or -1 for a bad header or a zero size.
int decodecel(const uint8_t *file, size_t length, const PictureTarget &target);
