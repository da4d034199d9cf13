// TGA pictures: colour-mapped, true-colour and grey, raw or run-length coded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

constexpr int TGAHEADERBYTES = 18;

// True when the header passes the recognition test (at least 20 bytes, a known type, a pixel
// depth of 8 to 32 in steps of 8).
bool istga(const uint8_t *file, size_t length);

// 0, or -1 for a bad header or a size beyond PICTURESIZELIMIT.
int decodetga(const uint8_t *file, size_t length, const PictureTarget &target);
