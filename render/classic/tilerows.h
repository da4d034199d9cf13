// Rows and columns through rotated or scaled 2D tiles.
#pragma once

#include <cstdint>

// Rotated rows: after each pixel, each accumulator drops by its fraction step; the texel address
// moves by `addressstep`, plus one byte when accumulator 1 (the row accumulator) borrows, plus
// `columnstep` when accumulator 2 (the column accumulator) borrows.
void settilerow(uint32_t step1, uint32_t step2, int32_t addressstep, const uint8_t* shade,
                int32_t columnstep);
void setmaskedtilerow(uint32_t step1, uint32_t step2, int32_t addressstep, const uint8_t* shade,
                      int32_t columnstep);
// count pixels from the one left of `end` leftward; opaque, or with texel 255 skipped.
void drawtilerow(int32_t count, const uint8_t* texels, int32_t unused, uint32_t accumulator1,
                 uint32_t accumulator2, uint8_t* end);
void drawmaskedtilerow(int32_t count, const uint8_t* texels, int32_t unused,
                       uint32_t accumulator1, uint32_t accumulator2, uint8_t* end);

// Unrotated rows: one accumulator; the address moves by `addressstep`, plus `columnstep` when
// the accumulator borrows, so it walks along the tile's rows only. Opaque.
void setscaledtilerow(uint32_t step, int32_t addressstep, const uint8_t* shade, int32_t columnstep);
void drawscaledtilerow(int32_t count, const uint8_t* texels, uint32_t accumulator, uint8_t* end);

// A vertical strip through a rotated tile, downward from dest, stepping like `drawtilerow`;
// texel 255 skipped, the rest blended through the translucency table.
void settranstilecolumn(const uint8_t* shade, uint32_t step1, uint32_t step2, int32_t addressstep,
                        int32_t columnstep);
void drawtranstilecolumn(int32_t count, uint32_t accumulator1, uint32_t accumulator2,
                         const uint8_t* texels, uint8_t* dest);
