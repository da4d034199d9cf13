// Vertical strip routines.
#include "render/classic/columns.h"

#include <cstddef>

#include "render/classic/columnrows.h"
#include "render/classic/pixelbatch.h"

const uint8_t* columntexels[4];
const uint8_t* columnshades[4];
uint32_t columnsteps[4];
uint32_t columnpositions[4];
uint32_t transpositionleft, transpositionright;

void setcolumnshift(int32_t shift) { pixelbatch.columnshift = clampshift(shift); }

void setmaskedcolumnshift(int32_t shift) { pixelbatch.maskedcolumnshift = clampshift(shift); }

void settranscolumnshift(int32_t shift) { pixelbatch.transcolumnshift = clampshift(shift); }

uint32_t drawcolumn(uint32_t step, const uint8_t* shade, int32_t countminus1, uint32_t position,
                    const uint8_t* texels, uint8_t* dest) {
    if (countminus1 < 0) return position;
    return drawcolumnrows(step, shade, countminus1 + 1, position, texels, dest, pixelbatch.pitch,
                          pixelbatch.columnshift);
}

uint32_t drawmaskedcolumn(uint32_t step, const uint8_t* shade, int32_t countminus1,
                          uint32_t position, const uint8_t* texels, uint8_t* dest) {
    const int shift = pixelbatch.maskedcolumnshift;
    const int32_t pitch = pixelbatch.pitch;
    for (int32_t row = 0; row <= countminus1; row++) {
        const uint8_t texel = texels[position >> shift];
        if (texel != 255) *dest = shade[texel];
        position += step;
        dest += pitch;
    }
    return position;
}

namespace {

template <bool Reverse>
uint32_t transcolumn(uint32_t step, const uint8_t* shade, int32_t countminus1, uint32_t position,
                     const uint8_t* texels, uint8_t* dest) {
    const int shift = pixelbatch.transcolumnshift;
    const int32_t pitch = pixelbatch.pitch;
    const uint8_t* table = pixelbatch.blendtable;
    for (int32_t row = 0; row <= countminus1; row++) {
        const uint8_t texel = texels[position >> shift];
        if (texel != 255) *dest = blendpixel<Reverse>(table, *dest, shade[texel]);
        position += step;
        dest += pitch;
    }
    return position;
}

template <bool Reverse>
void transcolumns2(uint32_t positionleft, uint32_t positionright, uint32_t stepleft,
                   uint32_t stepright, const uint8_t* texelsleft, const uint8_t* texelsright,
                   const uint8_t* shadeleft, const uint8_t* shaderight, int32_t count,
                   uint8_t* dest) {
    const int shift = pixelbatch.transcolumnshift;
    const int32_t pitch = pixelbatch.pitch;
    const uint8_t* table = pixelbatch.blendtable;
    for (int32_t row = 0; row < count; row++) {
        const uint8_t left = texelsleft[positionleft >> shift];
        const uint8_t right = texelsright[positionright >> shift];
        if (left != 255) dest[0] = blendpixel<Reverse>(table, dest[0], shadeleft[left]);
        if (right != 255) dest[1] = blendpixel<Reverse>(table, dest[1], shaderight[right]);
        positionleft += stepleft;
        positionright += stepright;
        dest += pitch;
    }
    transpositionleft = positionleft;
    transpositionright = positionright;
}

}  // namespace

uint32_t drawtranscolumn(uint32_t step, const uint8_t* shade, int32_t countminus1,
                         uint32_t position, const uint8_t* texels, uint8_t* dest) {
    if (pixelbatch.transreverse) return transcolumn<true>(step, shade, countminus1, position, texels, dest);
    return transcolumn<false>(step, shade, countminus1, position, texels, dest);
}

void drawtranscolumns2(uint32_t positionleft, uint32_t positionright, uint32_t stepleft,
                       uint32_t stepright, const uint8_t* texelsleft, const uint8_t* texelsright,
                       const uint8_t* shadeleft, const uint8_t* shaderight, int32_t count,
                       uint8_t* dest) {
    if (pixelbatch.transreverse) {
        transcolumns2<true>(positionleft, positionright, stepleft, stepright, texelsleft,
                            texelsright, shadeleft, shaderight, count, dest);
    } else {
        transcolumns2<false>(positionleft, positionright, stepleft, stepright, texelsleft,
                             texelsright, shadeleft, shaderight, count, dest);
    }
}

void drawcolumns4(int32_t count, uint8_t* dest) {
    if (count <= 0) return;
    const int shift = pixelbatch.columnshift;
    if (shift < 16) {
        for (int c = 0; c < 4; c++) {
            columnpositions[c] = drawcolumn(columnsteps[c], columnshades[c], count - 1, columnpositions[c],
                                            columntexels[c], dest + c);
        }
        return;
    }
    const FourColumnsRec columns = {{columntexels[0], columntexels[1], columntexels[2], columntexels[3]},
                                    {columnshades[0], columnshades[1], columnshades[2], columnshades[3]}};
    const Lanes positions = {columnpositions[0], columnpositions[1], columnpositions[2], columnpositions[3]};
    const Lanes steps = {columnsteps[0], columnsteps[1], columnsteps[2], columnsteps[3]};
    const Lanes reached = drawfourcolumnrows(columns, positions, steps, count, dest, pixelbatch.pitch, shift);
    for (int c = 0; c < 4; c++) columnpositions[c] = reached[c];
}

void drawmaskedcolumns4(int32_t count, uint8_t* dest) {
    const int shift = pixelbatch.maskedcolumnshift;
    const int32_t pitch = pixelbatch.pitch;
    const uint8_t* texels[4];
    const uint8_t* shades[4];
    uint32_t steps[4], positions[4];
    for (int c = 0; c < 4; c++) {
        texels[c] = columntexels[c];
        shades[c] = columnshades[c];
        steps[c] = columnsteps[c];
        positions[c] = columnpositions[c];
    }
    for (int32_t row = 0; row < count; row++) {
        for (int c = 0; c < 4; c++) {
            const uint8_t texel = texels[c][positions[c] >> shift];
            if (texel != 255) dest[c] = shades[c][texel];
            positions[c] += steps[c];
        }
        dest += pitch;
    }
    for (int c = 0; c < 4; c++) columnpositions[c] = positions[c];
}
