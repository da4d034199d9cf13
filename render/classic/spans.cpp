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

// Four pixels a step: the lanes hold u and v of pixels i .. i + 3 (leftward), and the texel
// index is ((u >> (32 - xbits - ybits)) & columnmask) + (v >> (32 - ybits)), the same index as
// spantexel's. Wide indices are read out as whole lanes, narrow ones as half lanes.
template <bool Narrow>
int32_t flatspanquads(int32_t count, uint32_t& u, uint32_t& v, uint8_t* rightmost, const uint8_t* shade) {
    const int xbits = pixelbatch.flatxbits, ybits = pixelbatch.flatybits;
    const int ushift = 32 - xbits - ybits, vshift = 32 - ybits;
    const uint32_t columnmask = ((uint32_t{1} << xbits) - 1) << ybits;
    const uint8_t* texture = pixelbatch.flattexture;
    const uint32_t du = spanstepu, dv = spanstepv;
    Lanes us = {u, u - du, u - 2 * du, u - 3 * du}, vs = {v, v - dv, v - 2 * dv, v - 3 * dv};
    const Lanes mask = {columnmask, columnmask, columnmask, columnmask};
    const uint32_t du4 = 4 * du, dv4 = 4 * dv;
    const Lanes us4 = {du4, du4, du4, du4}, vs4 = {dv4, dv4, dv4, dv4};
    const int32_t quads = count >> 2;
    uint8_t* dest = rightmost;
    for (uint8_t* const end = rightmost - 4 * quads; dest != end; dest -= 4) {
        const Lanes texels = ((us >> ushift) & mask) + (vs >> vshift);
        us -= us4;
        vs -= vs4;
        if constexpr (Narrow) {
            const auto halves = reinterpret_cast<HalfLanes>(texels);
            dest[0] = shade[texture[halves[0]]];
            dest[-1] = shade[texture[halves[2]]];
            dest[-2] = shade[texture[halves[4]]];
            dest[-3] = shade[texture[halves[6]]];
        } else {
            dest[0] = shade[texture[texels[0]]];
            dest[-1] = shade[texture[texels[1]]];
            dest[-2] = shade[texture[texels[2]]];
            dest[-3] = shade[texture[texels[3]]];
        }
    }
    u = us[0];
    v = vs[0];
    return quads * 4;
}

}  // namespace

void drawflatspan(int32_t countminus1, int32_t, int32_t shadeoffset, uint32_t v, uint32_t u,
                  uint8_t* rightmost) {
    const int ybits = pixelbatch.flatybits;
    const int xshift = 32 - pixelbatch.flatxbits, yshift = 32 - ybits;
    const uint8_t* texture = pixelbatch.flattexture;
    const uint8_t* shade = pixelbatch.flatshade + shadeoffset;
    const int32_t count = countminus1 + 1;
    int32_t done = 0;
    if (ybits > 0 && count >= 4) {
        done = pixelbatch.flatxbits + ybits <= 16 ? flatspanquads<true>(count, u, v, rightmost, shade)
                                                  : flatspanquads<false>(count, u, v, rightmost, shade);
    }
    const uint32_t du = spanstepu, dv = spanstepv;
    for (int32_t i = done; i < count; i++) {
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
