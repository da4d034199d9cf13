// Vertical strip routines.
#include "render/classic/columns.h"

#include <cstddef>

#include "render/classic/columnrows.h"
#include "render/classic/pixelbatch.h"

// Draws vertical strips into an 8-bit frame: each routine steps a 32-bit fixed-point position per
// row, takes the texel row from its top bits and maps the texel through a shade row. Shifts, pitch
// and blend table come from the shared `pixelbatch`, so the matching shift has to be set before a
// draw. Single columns return the position reached; the four-column routines take their set-up
// from these arrays and write back only the positions, so that a strip can be continued further
// down. Opaque strips use the loops of columnrows.h, the others test their texels here.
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
        // The position wraps at 2^32, so the texture repeats without a mask: a shift of 26 gives
        // rows 0 to 63, then 0 again. `texels` must therefore hold every row the position can
        // reach.
        const uint8_t texel = texels[position >> shift];
        // The raw texel is tested, so a shade row that yields 255 still draws.
        if (texel != 255) *dest = shade[texel];
        position += step;
        dest += pitch;
    }
    return position;
}

namespace {

// `Reverse` is fixed at compile time, which keeps the choice of blend order out of the row loop.
template <bool Reverse>
uint32_t transcolumn(uint32_t step, const uint8_t* shade, int32_t countminus1, uint32_t position,
                     const uint8_t* texels, uint8_t* dest) {
    const int shift = pixelbatch.transcolumnshift;
    const int32_t pitch = pixelbatch.pitch;
    const uint8_t* table = pixelbatch.blendtable;
    for (int32_t row = 0; row <= countminus1; row++) {
        const uint8_t texel = texels[position >> shift];
        // The pixel already in the frame is an input, so drawing the same rows twice blends them
        // twice.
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
        // Each column has its own test, as one may have a hole where the other is solid.
        if (left != 255) dest[0] = blendpixel<Reverse>(table, dest[0], shadeleft[left]);
        if (right != 255) dest[1] = blendpixel<Reverse>(table, dest[1], shaderight[right]);
        positionleft += stepleft;
        positionright += stepright;
        dest += pitch;
    }
    // Also stored when no row was drawn; the starting positions are then handed back.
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
    // The four-lane loops stop when dest equals their end. A count of -1 would round to -4 and put
    // that end above dest, where stepping downward never meets it.
    if (count <= 0) return;
    const int shift = pixelbatch.columnshift;
    // The four-lane loops read only the low 16 bits of a texel row. With a shift of 12 a row can
    // reach 1048575, which would be cut to 65535, so such columns are drawn singly from the whole
    // position.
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

// Rows r and r + 1 in one register of eight lanes, lanes 4 .. 7 a row further down.
__attribute__((target("avx2"))) Lanes drawfourcolumnrowswide(const FourColumnsRec& columns, Lanes positions,
                                                             Lanes steps, int32_t count, uint8_t* dest,
                                                             std::ptrdiff_t pitch, int shift) {
    const uint8_t *t0 = columns.texels[0], *t1 = columns.texels[1], *t2 = columns.texels[2], *t3 = columns.texels[3];
    const uint8_t *s0 = columns.shades[0], *s1 = columns.shades[1], *s2 = columns.shades[2], *s3 = columns.shades[3];
    WideLanes p01, steps2;
    // Lanes 0 to 3 start at row 0 and lanes 4 to 7 at row 1, so p23 lies two steps further on and
    // each pass of the loop moves both by four.
    for (int c = 0; c < 4; c++) {
        p01[c] = positions[c];
        p01[c + 4] = positions[c] + steps[c];
        steps2[c] = steps2[c + 4] = 2 * steps[c];
    }
    WideLanes p23 = p01 + steps2;
    const WideLanes steps4 = steps2 + steps2;
    // The first row of a register's pair, or both; by reference, so that the helper takes no
    // register of the four-lane calling convention.
    auto drawrows = [&](uint8_t* row, const WideLanes& p, bool both) {
        // Seen as 16-bit halves, the low half of lane n is element 2n, hence the even indexes.
        const auto rows = reinterpret_cast<WideHalfLanes>(p >> shift);
        row[0] = s0[t0[rows[0]]];
        row[1] = s1[t1[rows[2]]];
        row[2] = s2[t2[rows[4]]];
        row[3] = s3[t3[rows[6]]];
        if (!both) return;
        row += pitch;
        row[0] = s0[t0[rows[8]]];
        row[1] = s1[t1[rows[10]]];
        row[2] = s2[t2[rows[12]]];
        row[3] = s3[t3[rows[14]]];
    };
    for (uint8_t* const end = dest + (count & ~3) * pitch; dest != end; dest += 4 * pitch) {
        drawrows(dest, p01, true);
        drawrows(dest + 2 * pitch, p23, true);
        p01 += steps4;
        p23 += steps4;
    }
    const int left = count & 3;
    // One to three rows remain. For three, p01 draws two and p23 only its first, as its second
    // would fall below the strip.
    if (left >= 2) drawrows(dest, p01, true);
    if (left == 1) drawrows(dest, p01, false);
    if (left == 3) drawrows(dest + 2 * pitch, p23, false);
    // The lanes that stand `left` rows past the last full pass hold the result. For a count of 7,
    // one pass leaves 3, and lanes 4 to 7 of p23 hold start + 7 steps.
    const WideLanes& reached = left < 2 ? p01 : p23;
    const int first = (left & 1) * 4;
    return Lanes{reached[first], reached[first + 1], reached[first + 2], reached[first + 3]};
}

void drawmaskedcolumns4(int32_t count, uint8_t* dest) {
    const int shift = pixelbatch.maskedcolumnshift;
    const int32_t pitch = pixelbatch.pitch;
    // Local copies: a write through a uint8_t pointer may alias the global arrays, which would
    // otherwise have to be read again after each pixel.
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
            // Skipped texels step as well, which keeps the column aligned with its rows.
            positions[c] += steps[c];
        }
        dest += pitch;
    }
    for (int c = 0; c < 4; c++) columnpositions[c] = positions[c];
}
