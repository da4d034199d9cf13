// Horizontal span routines.
#include "render/classic/spans.h"

#include <type_traits>

#include "render/classic/cpuvariants.h"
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

// Two groups of lanes a step, each group holding u and v of consecutive pixels (leftward): with
// four lanes (V = Lanes) eight pixels a step, with eight (V = WideLanes) sixteen. The texel index
// is ((u >> (32 - xbits - ybits)) & columnmask) + (v >> (32 - ybits)), the same index as
// spantexel's for ybits of at least 1. Narrow indices are read out as half lanes, wide ones as
// whole lanes. The last pixels are written from the lanes of one more step.
template <typename V, bool Narrow>
[[gnu::always_inline]] inline void flatspanlanes(int32_t count, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                                 uint8_t* rightmost, const uint8_t* shade) {
    constexpr int LANES = sizeof(V) / sizeof(uint32_t);
    using Halves = std::conditional_t<LANES == 4, HalfLanes, WideHalfLanes>;
    const int xbits = pixelbatch.flatxbits, ybits = pixelbatch.flatybits;
    const int ushift = 32 - xbits - ybits, vshift = 32 - ybits;
    const uint32_t columnmask = ((uint32_t{1} << xbits) - 1) << ybits;
    const uint8_t* texture = pixelbatch.flattexture;
    V us0, vs0;
    for (int k = 0; k < LANES; k++) {
        us0[k] = u - static_cast<uint32_t>(k) * du;
        vs0[k] = v - static_cast<uint32_t>(k) * dv;
    }
    const V mask = V{} + columnmask;
    const V dugroup = V{} + LANES * du, dvgroup = V{} + LANES * dv;
    const V dustep = dugroup + dugroup, dvstep = dvgroup + dvgroup;
    V us1 = us0 - dugroup, vs1 = vs0 - dvgroup;
    // Vectors go to the helpers by reference: passed or returned by value they would take the
    // four-lane convention's registers in the wide variant.
    auto texelof = [&](const V& texels, int lane) -> uint32_t {
        if constexpr (Narrow) {
            return reinterpret_cast<Halves>(texels)[2 * lane];
        } else {
            return texels[lane];
        }
    };
    // The first `pixels` pixels of the group whose coordinates are us, vs.
    auto drawgroup = [&](uint8_t* dest, const V& us, const V& vs, int pixels) {
        const V texels = ((us >> ushift) & mask) + (vs >> vshift);
        for (int k = 0; k < pixels; k++) dest[-k] = shade[texture[texelof(texels, k)]];
    };
    uint8_t* dest = rightmost;
    for (uint8_t* const end = rightmost - (count & -(2 * LANES)); dest != end; dest -= 2 * LANES) {
        drawgroup(dest, us0, vs0, LANES);
        drawgroup(dest - LANES, us1, vs1, LANES);
        us0 -= dustep;
        vs0 -= dvstep;
        us1 -= dustep;
        vs1 -= dvstep;
    }
    const int32_t left = count & (2 * LANES - 1);
    if (left >= LANES) {
        drawgroup(dest, us0, vs0, LANES);
        if (left > LANES) drawgroup(dest - LANES, us1, vs1, left - LANES);
    } else if (left > 0) {
        drawgroup(dest, us0, vs0, left);
    }
}

template <bool Narrow>
void flatspanfour(int32_t count, uint32_t u, uint32_t v, uint32_t du, uint32_t dv, uint8_t* rightmost,
                  const uint8_t* shade) {
    flatspanlanes<Lanes, Narrow>(count, u, v, du, dv, rightmost, shade);
}

template <bool Narrow>
__attribute__((target("avx2"))) void flatspaneight(int32_t count, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                                   uint8_t* rightmost, const uint8_t* shade) {
    flatspanlanes<WideLanes, Narrow>(count, u, v, du, dv, rightmost, shade);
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
        const bool narrow = pixelbatch.flatxbits + ybits <= 16;
        if (widevariants) {
            narrow ? flatspaneight<true>(count, u, v, du, dv, rightmost, shade)
                   : flatspaneight<false>(count, u, v, du, dv, rightmost, shade);
        } else {
            narrow ? flatspanfour<true>(count, u, v, du, dv, rightmost, shade)
                   : flatspanfour<false>(count, u, v, du, dv, rightmost, shade);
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
