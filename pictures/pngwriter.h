// PNG output: palette pictures and RGB pictures, compressed by our own deflate.
#pragma once

#include <cstdint>
#include <cstdio>

// Writes a width x height PNG to the open file. Row y of the picture starts at firstrow + y * pitch
// (pitch may be negative, for pictures kept bottom row first). With a palette (256 entries of
// red, green, blue, 8 bits each) the rows hold width colour indices and the picture is indexed;
// without one they hold width RGB triples. Returns false when a write or an allocation fails.
bool writepngpicture(FILE *file, int32_t width, int32_t height, const uint8_t *firstrow, int64_t pitch,
                     const uint8_t *palette);
