// PCX pictures of version 5, run-length coded, 8 bits per plane: one plane with a palette or three.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

constexpr int PCXHEADERBYTES = 128;

// 0 (other plane counts write nothing), or -1 for a bad header or a size beyond PICTURESIZELIMIT.
int decodepcx(const uint8_t *file, size_t length, const PictureTarget &target);
