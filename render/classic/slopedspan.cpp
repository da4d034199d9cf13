// Sloped-plane strips.
#include "render/classic/slopedspan.h"

#include <cstddef>

#include "render/classic/pixelbatch.h"
#include "render/classic/reciprocal.h"

int32_t slopeufactor, slopevfactor;
int32_t slopedepth;
int32_t slopedepthstep;

void setslopedspan(int32_t bits, const uint8_t* texture, int32_t pitch) {
    pixelbatch.slopedxbits = clampbits(bits & 255);
    pixelbatch.slopedybits = clampbits((bits >> 8) & 255);
    pixelbatch.slopedtexture = texture;
    pixelbatch.slopedpitch = pitch;
    pixelbatch.slopedstep = static_cast<float>(slopedepthstep);
}

void drawslopedspan(uint8_t* dest, int32_t r, const uint8_t* const* shades, int32_t count,
                    uint32_t u, uint32_t v) {
    const int xbits = pixelbatch.slopedxbits, ybits = pixelbatch.slopedybits;
    // Both shifts stay below 64 for any clamped size; the mask keeps u's bits inside the texture.
    const int ushift = 32 - xbits - ybits < 0 ? 0 : 32 - xbits - ybits;
    const uint32_t umask = ((uint32_t{1} << xbits) - 1) << ybits;
    const int vshift = 32 - ybits;
    const uint8_t* texture = pixelbatch.slopedtexture;
    const std::ptrdiff_t pitch = pixelbatch.slopedpitch;
    const float step = pixelbatch.slopedstep;
    const uint32_t a = static_cast<uint32_t>(slopeufactor), b = static_cast<uint32_t>(slopevfactor);

    // Sizes whose indices fit 16 bits, with a v axis to shift, take the four-lane steps.
    const bool narrow = ybits > 0 && xbits + ybits <= 16;
    const Lanes masks = {umask, umask, umask, umask};
    u += a * 8 * static_cast<uint32_t>(r);
    v += b * 8 * static_cast<uint32_t>(r);
    int32_t previous = r;
    float depth = static_cast<float>(slopedepth) + step;
    int32_t j = 0;
    while (count > 0) {
        const int32_t next = floatreciprocal(depth, 3);
        depth += step;
        const uint32_t d = static_cast<uint32_t>(next) - static_cast<uint32_t>(previous);
        previous = next;
        const uint32_t du = a * d, dv = b * d;
        const int32_t n = count < 8 ? count : 8;
        int32_t i = 0;
        if (n == 8 && narrow) {
            // The eight pixels in two steps of four lanes, the texel indices read from the low
            // halves of the lanes.
            const Lanes us = {u, u + du, u + 2 * du, u + 3 * du}, vs = {v, v + dv, v + 2 * dv, v + 3 * dv};
            const uint32_t du4 = 4 * du, dv4 = 4 * dv;
            const Lanes du4s = {du4, du4, du4, du4}, dv4s = {dv4, dv4, dv4, dv4};
            const auto first = reinterpret_cast<HalfLanes>(((us >> ushift) & masks) + (vs >> vshift));
            const auto second = reinterpret_cast<HalfLanes>((((us + du4s) >> ushift) & masks) + ((vs + dv4s) >> vshift));
            const uint8_t* const* rowshades = shades - j;  // pixel k of the eight takes rowshades[-k]
            for (int k = 0; k < 4; k++) dest[k * pitch] = rowshades[-k][texture[first[2 * k]]];
            for (int k = 0; k < 4; k++) dest[(k + 4) * pitch] = rowshades[-k - 4][texture[second[2 * k]]];
            dest += 8 * pitch;
            j += 8;
            u += 8 * du;
            v += 8 * dv;
            i = 8;
        }
        for (; i < n; i++, j++) {
            const uint32_t texel = ((uint64_t{u} >> ushift) & umask) + (uint64_t{v} >> vshift);
            *dest = shades[-j][texture[texel]];
            dest += pitch;
            u += du;
            v += dv;
        }
        count -= 8;
    }
}
