// What the textured back end's pixel loops need of a surface: its texels and tables, how its
// coordinates wrap, and how a pixel is written.
#pragma once

#include <bit>
#include <cstdint>

#include "render/polygon/polygons.h"

// The farthest depth a pixel takes: opaque surfaces store a quarter unit beyond their own.
constexpr double FARTHESTDEPTH = INT32_MAX - 0x4000;

struct TextureWalk {
    const uint8_t* pixels;  // column by column
    const uint8_t* shade;   // the shade row
    const uint8_t* blend;   // the translucency table, for the translucent methods
    int32_t width, height;
    int32_t widthwrap, heightwrap;  // the powers of two at or above width and height
    bool poweroftwo;                // width and height are powers of two
    bool clamp;                     // beyond the width (and height) lies transparency, not a repetition
    uint32_t rowbits;               // log2 of heightwrap
    uint64_t columnmask;            // (widthwrap - 1) << rowbits
    uint32_t rowmask;               // heightwrap - 1
    int64_t wraplimit;              // u (16.16) repeats every wraplimit: the width, or widthwrap clamped
};

// The walk of the surface tile with its shade row and translucency table; false when the tile
// has no pixels.
bool maketexturewalk(TextureWalk& t, int32_t tile, const uint8_t* shade, const uint8_t* blend, bool clamp);

// The depth plane's value kept away from zero and from behind the eye.
inline double safedepth(double d) { return d > 1e-9 ? d : 1e-9; }

// The texel of a power-of-two texture from 16.16 coordinates: `packedu` is u shifted left by
// rowbits, so that the column lands above the row without a shift per pixel.
inline uint8_t packedtexel(const TextureWalk& t, uint64_t packedu, uint32_t v) {
    return t.pixels[((packedu >> 16) & t.columnmask) | ((v >> 16) & t.rowmask)];
}

// The texel of any texture from 16.16 coordinates, u already reduced to [0, wraplimit).
inline uint8_t wrappedtexel(const TextureWalk& t, int64_t u, uint32_t v) {
    const int32_t column = static_cast<int32_t>(u >> 16);
    if (column >= t.width) return 255;
    int32_t row = static_cast<int32_t>((v >> 16) & t.rowmask);
    if (row >= t.height) {
        if (t.clamp) return 255;
        row -= t.height;  // the column holds only `height` texels
    }
    return t.pixels[column * t.height + row];
}

// u reduced to [0, wraplimit).
inline int64_t wrapu(const TextureWalk& t, int64_t u) {
    const int64_t r = u % t.wraplimit;
    return r < 0 ? r + t.wraplimit : r;
}

// One pixel of a surface drawn with `Blend` (a METHOD_ value): opaque pixels are written with
// their depth a quarter unit beyond; the others only where nothing nearer was drawn, skipping
// transparent texels.
template <int Blend>
inline void putpixel(const uint8_t* __restrict shade, const uint8_t* __restrict blend, uint8_t texel, int32_t z,
                     uint8_t* __restrict destination, int32_t* __restrict depth) {
    if constexpr (Blend == METHOD_OPAQUE) {
        *destination = shade[texel];
        *depth = z + 0x4000;
    } else if (texel != 255 && z <= *depth) {
        *depth = z;
        const uint8_t fresh = shade[texel];
        if constexpr (Blend == METHOD_MASKED) {
            *destination = fresh;
        } else if constexpr (Blend == METHOD_TRANSLUCENT) {
            *destination = blend[(*destination << 8) | fresh];
        } else {
            *destination = blend[*destination | (fresh << 8)];
        }
    }
}

// Four lanes of 32 bits, stepped together: four neighbouring pixels' coordinates or depths.
using Lanes = uint32_t __attribute__((vector_size(16)));
using LaneHalves = uint16_t __attribute__((vector_size(16)));

// Lane k of a value below 65536 (a texel address), taken as half a lane: one instruction.
inline uint32_t lowhalf(Lanes lanes, int k) {
    const auto halves = (LaneHalves)lanes;  // the same bits
    return halves[std::endian::native == std::endian::little ? 2 * k : 2 * k + 1];
}

// The rows first..last - 1 of the edge table in view pixels, perspective-correct in 16-pixel
// blocks (one division per row where the depth is level along it).
void texturerows(const TextureWalk& t, const TexturePlanes& p, int32_t first, int32_t last, int32_t blend);
// An upright surface (depth and u constant down each column) by columns: one division per
// column, four columns at a time. Power-of-two textures only.
void texturecolumns(const TextureWalk& t, const TexturePlanes& p, const double* x, const double* y, int count,
                    int32_t blend);
