// The inner loops of the opaque column routines, shared with the wall drawing, which hands them
// its own column set-up in locals instead of going through the four-column state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/classic/cpuvariants.h"
#include "render/classic/pixelbatch.h"

// Texel columns and shade rows of four adjacent columns.
struct FourColumnsRec {
    const uint8_t* texels[4];
    const uint8_t* shades[4];
};

// count rows of one column downward from dest: pixel = shade[texels[position >> shift]], then
// position += step. Returns the position after the last row.
inline uint32_t drawcolumnrows(uint32_t step, const uint8_t* shade, int32_t count, uint32_t position,
                               const uint8_t* texels, uint8_t* dest, std::ptrdiff_t pitch, int shift) {
    int32_t row = 0;
    if (shift >= 16 && count >= 4) {
        // Four rows a step, the texel rows read from the low halves of the lanes.
        Lanes lanes = {position, position + step, position + 2 * step, position + 3 * step};
        const uint32_t step4 = 4 * step;
        const Lanes steps = {step4, step4, step4, step4};
        for (; row + 4 <= count; row += 4, dest += 4 * pitch) {
            const auto rows = reinterpret_cast<HalfLanes>(lanes >> shift);
            lanes += steps;
            dest[0] = shade[texels[rows[0]]];
            dest[pitch] = shade[texels[rows[2]]];
            dest[2 * pitch] = shade[texels[rows[4]]];
            dest[3 * pitch] = shade[texels[rows[6]]];
        }
        position = lanes[0];
    }
    for (; row < count; row++) {
        *dest = shade[texels[position >> shift]];
        position += step;
        dest += pitch;
    }
    return position;
}

// The wide variant of drawfourcolumnrows (AVX2).
Lanes drawfourcolumnrowswide(const FourColumnsRec& columns, Lanes positions, Lanes steps, int32_t count,
                             uint8_t* dest, std::ptrdiff_t pitch, int shift);

// count rows of the four columns dest .. dest + 3, lane c of `positions` and `steps` belonging
// to column c; shift is at least 16, so that each texel row is read out of the low half of its
// lane. Four rows a step, each row's lanes kept apart so that no row waits for the one above.
// Returns the positions after the last row.
inline Lanes drawfourcolumnrows(const FourColumnsRec& columns, Lanes positions, Lanes steps, int32_t count,
                                uint8_t* dest, std::ptrdiff_t pitch, int shift) {
    if (widevariants) return drawfourcolumnrowswide(columns, positions, steps, count, dest, pitch, shift);
    const uint8_t *t0 = columns.texels[0], *t1 = columns.texels[1], *t2 = columns.texels[2], *t3 = columns.texels[3];
    const uint8_t *s0 = columns.shades[0], *s1 = columns.shades[1], *s2 = columns.shades[2], *s3 = columns.shades[3];
    const Lanes steps2 = steps + steps;
    const Lanes steps4 = steps2 + steps2;
    Lanes p0 = positions, p1 = positions + steps, p2 = positions + steps2, p3 = p1 + steps2;
    const std::ptrdiff_t pitch3 = 3 * pitch;
    auto drawrow = [&](uint8_t* row, Lanes p) {
        const auto rows = reinterpret_cast<HalfLanes>(p >> shift);
        row[0] = s0[t0[rows[0]]];
        row[1] = s1[t1[rows[2]]];
        row[2] = s2[t2[rows[4]]];
        row[3] = s3[t3[rows[6]]];
    };
    for (uint8_t* const end = dest + (count & ~3) * pitch; dest != end; dest += 4 * pitch) {
        drawrow(dest, p0);
        drawrow(dest + pitch, p1);
        drawrow(dest + 2 * pitch, p2);
        drawrow(dest + pitch3, p3);
        p0 += steps4;
        p1 += steps4;
        p2 += steps4;
        p3 += steps4;
    }
    switch (count & 3) {
        case 3:
            drawrow(dest + 2 * pitch, p2);
            [[fallthrough]];
        case 2:
            drawrow(dest + pitch, p1);
            [[fallthrough]];
        case 1:
            drawrow(dest, p0);
            break;
        default:
            break;
    }
    const Lanes reached[4] = {p0, p1, p2, p3};
    return reached[count & 3];
}
