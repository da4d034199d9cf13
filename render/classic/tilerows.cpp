// Tile-row routines for rotated, scaled and translucent 2D tiles.
#include "render/classic/tilerows.h"

#include "render/classic/pixelbatch.h"

namespace {

// One step of an accumulator pair: the two borrows decide the extra address movement.
struct TileWalk {
    // The steps hold only the fractional movement; whole texels and columns are already part of
    // addressstep.
    uint32_t step1, step2;
    int32_t addressstep, columnstep;

    inline const uint8_t* advance(const uint8_t* texels, uint32_t& a1, uint32_t& a2) const {
        // Both borrows must be read before the subtractions, which wrap. An accumulator of
        // 0x10000000 with a step of 0x20000000 borrows and continues at 0xF0000000.
        const bool borrow1 = a1 < step1, borrow2 = a2 < step2;
        a1 -= step1;
        a2 -= step2;
        return texels + addressstep + (borrow1 ? 1 : 0) + (borrow2 ? columnstep : 0);
    }
};

// Opaque and masked rows share these fields, so setting up one kind replaces the other. A setup
// stays in force for any number of rows until the next one.
void storetilerow(uint32_t step1, uint32_t step2, int32_t addressstep, const uint8_t* shade,
                  int32_t columnstep, bool masked) {
    pixelbatch.tilestep1 = step1;
    pixelbatch.tilestep2 = step2;
    pixelbatch.tileaddressstep = addressstep;
    pixelbatch.tilecolumnstep = columnstep;
    pixelbatch.tileshade = shade;
    pixelbatch.tilemasked = masked;
}

template <bool Masked>
void tilerow(int32_t count, const uint8_t* texels, uint32_t a1, uint32_t a2, uint8_t* end) {
    // The setup is copied into locals because a write through a uint8_t pointer may alias
    // pixelbatch, which would force the fields to be reloaded for each pixel.
    const TileWalk walk{pixelbatch.tilestep1, pixelbatch.tilestep2, pixelbatch.tileaddressstep,
                        pixelbatch.tilecolumnstep};
    const uint8_t* shade = pixelbatch.tileshade;
    for (int32_t i = 1; i <= count; i++) {
        const uint8_t texel = *texels;
        // `end` itself is not written: a count of 3 fills end - 1, end - 2 and end - 3. In opaque
        // rows texel 255 goes through the shade table like the others.
        if (!Masked || texel != 255) end[-i] = shade[texel];
        texels = walk.advance(texels, a1, a2);
    }
}

template <bool Reverse>
void transtilecolumn(int32_t count, uint32_t a1, uint32_t a2, const uint8_t* texels,
                     uint8_t* dest) {
    const TileWalk walk{pixelbatch.transtilestep1, pixelbatch.transtilestep2,
                        pixelbatch.transtileaddressstep, pixelbatch.transtilecolumnstep};
    const uint8_t* shade = pixelbatch.transtileshade;
    // The blend table, the pitch and the blend direction are not part of settranstilecolumn, so
    // they must already be in pixelbatch when a column is drawn.
    const uint8_t* table = pixelbatch.blendtable;
    const int32_t pitch = pixelbatch.pitch;
    for (int32_t i = 0; i < count; i++) {
        const uint8_t texel = *texels;
        // The texel is shaded first and then blended with the pixel already in the frame, so
        // whatever lies behind must be drawn earlier.
        if (texel != 255) *dest = blendpixel<Reverse>(table, *dest, shade[texel]);
        texels = walk.advance(texels, a1, a2);
        dest += pitch;
    }
}

}  // namespace

void settilerow(uint32_t step1, uint32_t step2, int32_t addressstep, const uint8_t* shade,
                int32_t columnstep) {
    storetilerow(step1, step2, addressstep, shade, columnstep, false);
}

void setmaskedtilerow(uint32_t step1, uint32_t step2, int32_t addressstep, const uint8_t* shade,
                      int32_t columnstep) {
    storetilerow(step1, step2, addressstep, shade, columnstep, true);
}

void drawtilerow(int32_t count, const uint8_t* texels, int32_t, uint32_t accumulator1,
                 uint32_t accumulator2, uint8_t* end) {
    tilerow<false>(count, texels, accumulator1, accumulator2, end);
}

void drawmaskedtilerow(int32_t count, const uint8_t* texels, int32_t, uint32_t accumulator1,
                       uint32_t accumulator2, uint8_t* end) {
    tilerow<true>(count, texels, accumulator1, accumulator2, end);
}

void setscaledtilerow(uint32_t step, int32_t addressstep, const uint8_t* shade, int32_t columnstep) {
    // Scaled rows have fields of their own, so this leaves a rotated row setup intact.
    pixelbatch.scaledstep = step;
    pixelbatch.scaledaddressstep = addressstep;
    pixelbatch.scaledshade = shade;
    pixelbatch.scaledcolumnstep = columnstep;
}

void drawscaledtilerow(int32_t count, const uint8_t* texels, uint32_t accumulator, uint8_t* end) {
    const uint32_t step = pixelbatch.scaledstep;
    const int32_t addressstep = pixelbatch.scaledaddressstep;
    const int32_t columnstep = pixelbatch.scaledcolumnstep;
    const uint8_t* shade = pixelbatch.scaledshade;
    for (int32_t i = 1; i <= count; i++) {
        end[-i] = shade[*texels];
        // With a step of 0x80000000 and a start of 0, pixels 1, 3 and 5 borrow, so columnstep is
        // added after every second pixel.
        const bool borrow = accumulator < step;
        accumulator -= step;
        texels += addressstep + (borrow ? columnstep : 0);
    }
}

void settranstilecolumn(const uint8_t* shade, uint32_t step1, uint32_t step2, int32_t addressstep,
                        int32_t columnstep) {
    pixelbatch.transtileshade = shade;
    pixelbatch.transtilestep1 = step1;
    pixelbatch.transtilestep2 = step2;
    pixelbatch.transtileaddressstep = addressstep;
    pixelbatch.transtilecolumnstep = columnstep;
}

void drawtranstilecolumn(int32_t count, uint32_t accumulator1, uint32_t accumulator2,
                         const uint8_t* texels, uint8_t* dest) {
    // The direction is chosen once per column, which keeps the test out of the pixel loop.
    if (pixelbatch.transreverse) {
        transtilecolumn<true>(count, accumulator1, accumulator2, texels, dest);
    } else {
        transtilecolumn<false>(count, accumulator1, accumulator2, texels, dest);
    }
}
