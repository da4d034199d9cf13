// Vertical strip routines.
#include "render/classic/columns.h"

#include <cstddef>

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
    const int shift = pixelbatch.columnshift;
    const int32_t pitch = pixelbatch.pitch;
    int32_t row = 0;
    if (shift >= 16) {
        // Four rows a step, the texel rows read from the low halves of the lanes.
        Lanes lanes = {position, position + step, position + 2 * step, position + 3 * step};
        const uint32_t step4 = 4 * step;
        const Lanes steps = {step4, step4, step4, step4};
        for (; row + 3 <= countminus1; row += 4, dest += 4 * pitch) {
            const auto rows = reinterpret_cast<HalfLanes>(lanes >> shift);
            lanes += steps;
            dest[0] = shade[texels[rows[0]]];
            dest[pitch] = shade[texels[rows[2]]];
            dest[2 * pitch] = shade[texels[rows[4]]];
            dest[3 * pitch] = shade[texels[rows[6]]];
        }
        position = lanes[0];
    }
    for (; row <= countminus1; row++) {
        *dest = shade[texels[position >> shift]];
        position += step;
        dest += pitch;
    }
    return position;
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

// With a shift of at least 16 each row fits in 16 bits and is read out of the low half of its
// lane in one instruction.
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
    const int32_t pitch = pixelbatch.pitch;
    const uint8_t *t0 = columntexels[0], *t1 = columntexels[1], *t2 = columntexels[2], *t3 = columntexels[3];
    const uint8_t *s0 = columnshades[0], *s1 = columnshades[1], *s2 = columnshades[2], *s3 = columnshades[3];
    Lanes positions = {columnpositions[0], columnpositions[1], columnpositions[2], columnpositions[3]};
    const Lanes steps = {columnsteps[0], columnsteps[1], columnsteps[2], columnsteps[3]};
    // Two rows a step, then the last row of an odd count.
    const Lanes steps2 = steps + steps;
    Lanes next = positions + steps;
    for (uint8_t* const end = dest + static_cast<std::ptrdiff_t>(count & ~1) * pitch; dest != end; dest += 2 * pitch) {
        const auto rows = reinterpret_cast<HalfLanes>(positions >> shift);
        const auto nextrows = reinterpret_cast<HalfLanes>(next >> shift);
        positions += steps2;
        next += steps2;
        dest[0] = s0[t0[rows[0]]];
        dest[1] = s1[t1[rows[2]]];
        dest[2] = s2[t2[rows[4]]];
        dest[3] = s3[t3[rows[6]]];
        dest[pitch] = s0[t0[nextrows[0]]];
        dest[pitch + 1] = s1[t1[nextrows[2]]];
        dest[pitch + 2] = s2[t2[nextrows[4]]];
        dest[pitch + 3] = s3[t3[nextrows[6]]];
    }
    if ((count & 1) != 0) {
        const auto rows = reinterpret_cast<HalfLanes>(positions >> shift);
        positions += steps;
        dest[0] = s0[t0[rows[0]]];
        dest[1] = s1[t1[rows[2]]];
        dest[2] = s2[t2[rows[4]]];
        dest[3] = s3[t3[rows[6]]];
    }
    for (int c = 0; c < 4; c++) columnpositions[c] = positions[c];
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
