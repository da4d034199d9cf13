// GIF pictures: the first image, with its local or the global colour table, transparency and interlacing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

// Fills the screen area the image leaves uncovered with the background colour. 0, or -1 for a
// bad signature, a non-zero aspect byte or a size beyond PICTURESIZELIMIT.
int decodegif(const uint8_t *file, size_t length, const PictureTarget &target);
