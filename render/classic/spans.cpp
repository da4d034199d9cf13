// Horizontal span routines.
#include "render/classic/spans.h"

#include "render/classic/pixelbatch.h"

uint32_t spanstepu, spanstepv;
const uint8_t* spanshade;

void setflatspan(int32_t xbits, int32_t ybits, const uint8_t* texture) {
    pixelbatch.flatxbits = clampbits(xbits);
    pixelbatch.flatybits = clampbits(ybits);
    pixelbatch.flattexture = texture;
}

void setflatspanshade(const uint8_t* table) { pixelbatch.flatshade = table; }

void setflatspansteps() {}

void setmaskedspanbits(int32_t xbits, int32_t ybits) {
    pixelbatch.maskedxbits = clampbits(xbits);
    pixelbatch.maskedybits = clampbits(ybits);
}

void settransspanbits(int32_t xbits, int32_t ybits) {
    pixelbatch.transxbits = clampbits(xbits);
    pixelbatch.transybits = clampbits(ybits);
}

namespace {

// Texel index of (u, v); shifting in 64 bits keeps a zero-bit axis defined (it reads index 0).
inline uint32_t spantexel(uint32_t u, uint32_t v, int xshift, int yshift, int ybits) {
    return static_cast<uint32_t>(((uint64_t{u} >> xshift) << ybits) + (uint64_t{v} >> yshift));
}

}  // namespace

namespace {

// Eight pixels a step, in two groups of four lanes holding u and v of pixels i .. i + 3 and
// i + 4 .. i + 7 (leftward); the texel index is ((u >> (32 - xbits - ybits)) & columnmask) +
// (v >> (32 - ybits)), the same index as spantexel's for ybits of at least 1. Narrow indices are
// read out as half lanes, wide ones as whole lanes. The last one to seven pixels are written
// from the lanes of one more step.
template <bool Narrow>
void flatspanlanes(int32_t count, uint32_t u, uint32_t v, uint32_t du, uint32_t dv, uint8_t* rightmost,
                   const uint8_t* shade) {
    const int xbits = pixelbatch.flatxbits, ybits = pixelbatch.flatybits;
    const int ushift = 32 - xbits - ybits, vshift = 32 - ybits;
    const uint32_t columnmask = ((uint32_t{1} << xbits) - 1) << ybits;
    const uint8_t* texture = pixelbatch.flattexture;
    const Lanes mask = {columnmask, columnmask, columnmask, columnmask};
    const Lanes du4 = {4 * du, 4 * du, 4 * du, 4 * du}, dv4 = {4 * dv, 4 * dv, 4 * dv, 4 * dv};
    const Lanes du8 = du4 + du4, dv8 = dv4 + dv4;
    Lanes us0 = {u, u - du, u - 2 * du, u - 3 * du}, vs0 = {v, v - dv, v - 2 * dv, v - 3 * dv};
    Lanes us1 = us0 - du4, vs1 = vs0 - dv4;
    auto texelsat = [&](Lanes us, Lanes vs) { return ((us >> ushift) & mask) + (vs >> vshift); };
    auto texelof = [&](Lanes texels, int lane) -> uint32_t {
        if constexpr (Narrow) {
            return reinterpret_cast<HalfLanes>(texels)[2 * lane];
        } else {
            return texels[lane];
        }
    };
    auto drawfour = [&](uint8_t* dest, Lanes texels) {
        dest[0] = shade[texture[texelof(texels, 0)]];
        dest[-1] = shade[texture[texelof(texels, 1)]];
        dest[-2] = shade[texture[texelof(texels, 2)]];
        dest[-3] = shade[texture[texelof(texels, 3)]];
    };
    uint8_t* dest = rightmost;
    for (uint8_t* const end = rightmost - (count & ~7); dest != end; dest -= 8) {
        drawfour(dest, texelsat(us0, vs0));
        drawfour(dest - 4, texelsat(us1, vs1));
        us0 -= du8;
        vs0 -= dv8;
        us1 -= du8;
        vs1 -= dv8;
    }
    int32_t left = count & 7;
    if (left >= 4) {
        drawfour(dest, texelsat(us0, vs0));
        dest -= 4;
        us0 = us1;
        vs0 = vs1;
        left -= 4;
    }
    if (left == 0) return;
    const Lanes texels = texelsat(us0, vs0);
    switch (left) {
        case 3:
            dest[-2] = shade[texture[texelof(texels, 2)]];
            [[fallthrough]];
        case 2:
            dest[-1] = shade[texture[texelof(texels, 1)]];
            [[fallthrough]];
        default:
            dest[0] = shade[texture[texelof(texels, 0)]];
            break;
    }
}

}  // namespace

void drawflatspan(int32_t countminus1, int32_t, int32_t shadeoffset, uint32_t v, uint32_t u,
                  uint8_t* rightmost) {
    const int ybits = pixelbatch.flatybits;
    const uint8_t* shade = pixelbatch.flatshade + shadeoffset;
    const uint32_t du = spanstepu, dv = spanstepv;
    const int32_t count = countminus1 + 1;
    if (count <= 0) return;
    if (ybits > 0) {
        if (pixelbatch.flatxbits + ybits <= 16) {
            flatspanlanes<true>(count, u, v, du, dv, rightmost, shade);
        } else {
            flatspanlanes<false>(count, u, v, du, dv, rightmost, shade);
        }
        return;
    }
    const int xshift = 32 - pixelbatch.flatxbits, yshift = 32 - ybits;
    const uint8_t* texture = pixelbatch.flattexture;
    for (int32_t i = 0; i < count; i++) {
        rightmost[-i] = shade[texture[spantexel(u, v, xshift, yshift, ybits)]];
        u -= du;
        v -= dv;
    }
}

void drawmaskedspan(const uint8_t* texture, uint32_t u, int32_t countshifted, int32_t, uint32_t v,
                    uint8_t* leftmost) {
    const int ybits = pixelbatch.maskedybits;
    const int xshift = 32 - pixelbatch.maskedxbits, yshift = 32 - ybits;
    const uint8_t* shade = spanshade;
    const uint32_t du = spanstepu, dv = spanstepv;
    const int32_t count = countshifted >> 16;
    for (int32_t i = 0; i < count; i++) {
        const uint8_t texel = texture[spantexel(u, v, xshift, yshift, ybits)];
        if (texel != 255) leftmost[i] = shade[texel];
        u += du;
        v += dv;
    }
}

namespace {

template <bool Reverse>
void transspan(const uint8_t* texture, uint32_t u, int32_t count, uint32_t v, uint8_t* leftmost) {
    const int ybits = pixelbatch.transybits;
    const int xshift = 32 - pixelbatch.transxbits, yshift = 32 - ybits;
    const uint8_t* shade = spanshade;
    const uint8_t* table = pixelbatch.blendtable;
    const uint32_t du = spanstepu, dv = spanstepv;
    for (int32_t i = 0; i < count; i++) {
        const uint8_t texel = texture[spantexel(u, v, xshift, yshift, ybits)];
        if (texel != 255) leftmost[i] = blendpixel<Reverse>(table, leftmost[i], shade[texel]);
        u += du;
        v += dv;
    }
}

}  // namespace

void drawtransspan(const uint8_t* texture, uint32_t u, int32_t countshifted, int32_t, uint32_t v,
                   uint8_t* leftmost) {
    if (pixelbatch.transreverse) {
        transspan<true>(texture, u, countshifted >> 16, v, leftmost);
    } else {
        transspan<false>(texture, u, countshifted >> 16, v, leftmost);
    }
}
