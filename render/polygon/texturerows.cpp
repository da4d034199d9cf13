// Textured rows of the edge table: perspective-correct in blocks of 16 pixels, with one exact
// division at each block boundary and linear steps between, or with one division per row where
// the surface's depth is level along the row (floors, ceilings, skies, face sprites).
#include <algorithm>
#include <cstring>

#include "render/classic/view.h"
#include "render/polygon/softedges.h"
#include "render/polygon/softpolygons.h"
#include "render/polygon/texturewalk.h"
#include "system/frame.h"

namespace {

// Draws the part of each screen row that the edge table gives to a polygon, writing colour and
// depth together. texturerows picks the blend, rowsofblend the kind of span from the texture's
// size and the depth plane, and rowsof clips each row and reduces the planes to that row. The span
// functions then turn planes into fixed-point steps and put the pixels. polyrowleft and
// polyrowright must already hold the polygon's edges for the rows asked for.
constexpr int32_t BLOCKBITS = 4;
constexpr int32_t BLOCK = 1 << BLOCKBITS;  // pixels between exact perspective divisions

// Depth (65536 / D) and texture coordinates in 16.16 fixed point.
struct RowPoint {
    // 64 bits hold coordinates clamped to 1e15 and the difference of two of them. Cutting them to
    // 32 bits later is harmless for power-of-two textures, whose masks use just the low bits.
    int64_t z, u, v;
};

// The three planes along one row: value = x coefficient * column + the row's constant.
struct RowPlanes {
    double dx, d, ux, u, vx, v;

    // One division serves all three values. With a divisor of 0.5 the inverse is 131072, so a u
    // plane value of 3 gives 393216, which is column 6 in 16.16. The clamps keep the conversion to
    // integer within range.
    RowPoint at(int32_t x) const {
        const double inverse = 65536.0 / safedepth(dx * x + d);
        return {static_cast<int64_t>(std::min(inverse, FARTHESTDEPTH)),
                static_cast<int64_t>(std::clamp((ux * x + u) * inverse, -1e15, 1e15)),
                static_cast<int64_t>(std::clamp((vx * x + v) * inverse, -1e15, 1e15))};
    }
};

// The step per pixel from `from` to `to` over `length` pixels: by a shift for whole blocks.
int64_t stepacross(int64_t from, int64_t to, int32_t length) {
    // The shift rounds down and the division towards zero, less than one fixed-point unit apart.
    // `length` must not be 0; the callers' loops run while x is below right, so it is at least 1.
    return length == BLOCK ? (to - from) >> BLOCKBITS : (to - from) / length;
}

// LEVEL and BLOCKS need power-of-two sizes and use masks; the other three handle the remaining
// sizes through wrappedspan.
enum RowKind { LEVEL, BLOCKS, WRAPPED, WRAPPEDHEIGHT, CLAMPED };

// `length` pixels of a power-of-two texture whose coordinates and depth step evenly, four
// pixels at a time.
template <int Blend>
inline void evenrun(const TextureWalk& t, uint32_t u, uint32_t v, uint32_t z, uint32_t du, uint32_t dv, uint32_t dz,
                    int32_t length, uint8_t* __restrict destination, int32_t* __restrict depth) {
    const uint8_t* __restrict pixels = t.pixels;
    const uint8_t* __restrict shade = t.shade;
    const uint8_t* __restrict blend = t.blend;
    const uint32_t rowbits = t.rowbits;
    const Lanes columnmask = Lanes{} + static_cast<uint32_t>(t.widthwrap - 1), rowmask = Lanes{} + t.rowmask;
    // The lanes start at pixels 0 to 3 and then step by four pixels at once. Negative steps work
    // because unsigned arithmetic wraps round.
    const Lanes ahead = {0, 1, 2, 3};
    Lanes ul = u + ahead * du, vl = v + ahead * dv, zl = z + ahead * dz;
    const Lanes du4 = Lanes{} + 4 * du, dv4 = Lanes{} + 4 * dv, dz4 = Lanes{} + 4 * dz;
    int32_t i = 0;
    for (; i + 4 <= length; i += 4) {
        // Texels are stored by column, so the column goes above the row bits: column 5, row 3 with
        // rowbits 6 is 5 * 64 + 3 = 323.
        const Lanes address = (((ul >> 16) & columnmask) << rowbits) | ((vl >> 16) & rowmask);
        if constexpr (Blend == METHOD_OPAQUE) {
            destination[i] = shade[pixels[address[0]]];
            destination[i + 1] = shade[pixels[address[1]]];
            destination[i + 2] = shade[pixels[address[2]]];
            destination[i + 3] = shade[pixels[address[3]]];
            // This path bypasses putpixel and stores the depth itself, with the same 0x4000 as the
            // opaque path for columns; keep the two equal. memcpy is used because depth + i need
            // not be aligned for a vector.
            const Lanes stored = zl + 0x4000;
            std::memcpy(depth + i, &stored, sizeof stored);
        } else {
            for (int k = 0; k < 4; k++) {
                putpixel<Blend>(shade, blend, pixels[address[k]], static_cast<int32_t>(zl[k]), destination + i + k,
                                depth + i + k);
            }
        }
        ul += du4;
        vl += dv4;
        zl += dz4;
    }
    // Lane 0 now stands at pixel i, where the last one to three pixels go on: a length of 14 takes
    // three groups and two single pixels.
    u = ul[0];
    v = vl[0];
    z = zl[0];
    for (; i < length; i++) {
        const uint32_t address = (((u >> 16) & (t.widthwrap - 1)) << rowbits) | ((v >> 16) & t.rowmask);
        putpixel<Blend>(shade, blend, pixels[address], static_cast<int32_t>(z), destination + i, depth + i);
        u += du;
        v += dv;
        z += dz;
    }
}

// A power-of-two texture whose depth is level along the row: one depth and even steps of the
// texture coordinates across the whole span.
template <int Blend>
void levelspan(const TextureWalk& t, const RowPlanes& r, int32_t left, int32_t right, uint8_t* destination,
               int32_t* depth) {
    // The depth plane has no x term here, so r.d alone gives the divisor for the row.
    const double inverse = 65536.0 / safedepth(r.d);
    const auto z = static_cast<uint32_t>(static_cast<int32_t>(std::min(inverse, FARTHESTDEPTH)));
    const auto u = static_cast<uint32_t>(static_cast<int64_t>(std::clamp((r.ux * left + r.u) * inverse, -1e15, 1e15)));
    const auto v = static_cast<uint32_t>(static_cast<int64_t>(std::clamp((r.vx * left + r.v) * inverse, -1e15, 1e15)));
    // The conversion goes through int64_t because a negative double cannot be converted straight
    // to an unsigned type.
    const auto du = static_cast<uint32_t>(static_cast<int64_t>(std::clamp(r.ux * inverse, -1e9, 1e9)));
    const auto dv = static_cast<uint32_t>(static_cast<int64_t>(std::clamp(r.vx * inverse, -1e9, 1e9)));
    evenrun<Blend>(t, u, v, z, du, dv, 0, right - left, destination + left, depth + left);
}

// A power-of-two texture in blocks.
template <int Blend>
void blockspan(const TextureWalk& t, const RowPlanes& r, int32_t left, int32_t right, uint8_t* destination,
               int32_t* depth) {
    // The end point of one block is the start of the next, so n blocks cost n + 1 divisions. From
    // 5 to 40 the points are 5, 21, 37 and 40, the last block being 3 pixels long.
    RowPoint a = r.at(left);
    for (int32_t x = left; x < right;) {
        const int32_t end = std::min(right, x + BLOCK);
        const RowPoint b = r.at(end);
        const int32_t length = end - x;
        evenrun<Blend>(t, static_cast<uint32_t>(a.u), static_cast<uint32_t>(a.v), static_cast<uint32_t>(a.z),
                       static_cast<uint32_t>(stepacross(a.u, b.u, length)),
                       static_cast<uint32_t>(stepacross(a.v, b.v, length)),
                       static_cast<uint32_t>(stepacross(a.z, b.z, length)), length, destination + x, depth + x);
        x = end;
        a = b;
    }
}

// Any texture in blocks: u repeats at the width (modulo, also below zero), v at the power of
// two above the height. `Clamp` textures are transparent beyond their size; without it a
// power-of-two height (`HeightPowerOfTwo`) needs no test per pixel.
template <int Blend, bool Clamp, bool HeightPowerOfTwo>
void wrappedspan(const TextureWalk& t, const RowPlanes& r, int32_t left, int32_t right, uint8_t* __restrict destination,
                 int32_t* __restrict depth) {
    const uint8_t* __restrict pixels = t.pixels;
    const uint8_t* __restrict shade = t.shade;
    const uint8_t* __restrict blend = t.blend;
    const int64_t limit = t.wraplimit;
    const int32_t height = t.height;
    const uint32_t rowmask = t.rowmask;
    RowPoint a = r.at(left);
    for (int32_t x = left; x < right;) {
        const int32_t end = std::min(right, x + BLOCK);
        const RowPoint b = r.at(end);
        const int32_t length = end - x;
        const int64_t dz = stepacross(a.z, b.z, length);
        // Brought into 0 up to the limit like u itself, so a step of -1 column in a texture
        // repeating at 48 becomes +47. A sum of two such values then needs at most one
        // subtraction.
        const int64_t du = wrapu(t, stepacross(a.u, b.u, length));
        const auto dv = static_cast<uint32_t>(stepacross(a.v, b.v, length));
        int64_t z = a.z, u = wrapu(t, a.u);
        auto v = static_cast<uint32_t>(a.v);
        if constexpr (!Clamp) {
            // Four pixels at a time; u stays below the limit (at most 2^31) by a subtraction.
            const auto lanelimit = static_cast<uint32_t>(limit);
            const Lanes limits = Lanes{} + lanelimit, heights = Lanes{} + static_cast<uint32_t>(height);
            // The first four positions are made one by one, each reduced below the limit, as the
            // lanes rely on starting in range.
            uint32_t ahead[4] = {static_cast<uint32_t>(u)};
            for (int k = 1; k < 4; k++) {
                const int64_t next = ahead[k - 1] + du;
                ahead[k] = static_cast<uint32_t>(next >= limit ? next - limit : next);
            }
            Lanes ul = {ahead[0], ahead[1], ahead[2], ahead[3]};
            // Four steps can exceed the limit several times over, hence the remainder; the
            // multiplication is done in 64 bits.
            const Lanes du4 = Lanes{} + static_cast<uint32_t>(4 * du % limit);
            Lanes vl = {v, v + dv, v + 2 * dv, v + 3 * dv};
            const Lanes dv4 = Lanes{} + 4 * dv;
            const int32_t start = x;
            for (; x + 4 <= end; x += 4) {
                Lanes row = (vl >> 16) & rowmask;
                // The comparison yields all ones or zero per lane, so the height is taken off just
                // where needed: with height 48 and mask 63, row 50 becomes 2.
                if constexpr (!HeightPowerOfTwo) row -= (Lanes)(row >= heights) & heights;
                // Column times height, since the height need not be a power of two here: column 3,
                // row 2 at height 48 is texel 146.
                const Lanes address = (ul >> 16) * static_cast<uint32_t>(height) + row;
                for (int k = 0; k < 4; k++) {
                    putpixel<Blend>(shade, blend, pixels[address[k]], static_cast<int32_t>(z + k * dz),
                                    destination + x + k, depth + x + k);
                }
                z += 4 * dz;
                ul += du4;
                // Both terms are below the limit, itself at most 2^31, so their sum fits in 32
                // bits before this subtraction.
                ul -= (Lanes)(ul >= limits) & limits;
                vl += dv4;
            }
            // Lane 0 holds the position of the next pixel. If no group of four ran, u and v are
            // still right as they are.
            if (x > start) {
                u = ul[0];
                v = vl[0];
            }
        }
        // Finishes the block after the groups of four; clamped textures take the whole block here,
        // with a test per pixel.
        for (; x < end; x++) {
            uint8_t texel;
            if constexpr (Clamp) {
                texel = wrappedtexel(t, u, v);
            } else {
                auto row = static_cast<int32_t>((v >> 16) & rowmask);
                if constexpr (!HeightPowerOfTwo) row = row >= height ? row - height : row;
                texel = pixels[static_cast<int32_t>(u >> 16) * height + row];
            }
            putpixel<Blend>(shade, blend, texel, static_cast<int32_t>(z), destination + x, depth + x);
            z += dz;
            u += du;
            if (u >= limit) u -= limit;
            v += dv;
        }
        a = b;
    }
}

template <int Blend, RowKind Kind>
void rowsof(const TextureWalk& t, const TexturePlanes& p, int32_t first, int32_t last) {
    const int32_t base = rowoffsets[viewtop] + viewleft;
    const int64_t limit = int64_t{polydepthpitch} * polydepthheight;
    for (int32_t row = first; row < last; row++) {
        // The table may reach beyond the view, so the span is cut to it; right is exclusive.
        const int32_t left = std::max(0, polyrowleft[row]), right = std::min(viewwidth, polyrowright[row]);
        if (left >= right) continue;
        const int32_t offset = base + (rowoffsets[viewtop + row] - rowoffsets[viewtop]);
        // A row that would leave the depth buffer is dropped whole. The same offset addresses
        // frame and depth, so both must have the same row layout.
        if (offset < 0 || offset + int64_t{right} > limit) continue;
        // The y terms are constant along a row and are folded in here, leaving one multiplication
        // per plane and point.
        const RowPlanes r{p.d.x, p.d.y * row + p.d.c, p.u.x, p.u.y * row + p.u.c, p.v.x, p.v.y * row + p.v.c};
        uint8_t* destination = framebase + offset;
        int32_t* depth = polydepthbuffer + offset;
        if constexpr (Kind == LEVEL) {
            levelspan<Blend>(t, r, left, right, destination, depth);
        } else if constexpr (Kind == BLOCKS) {
            blockspan<Blend>(t, r, left, right, destination, depth);
        } else if constexpr (Kind == WRAPPED) {
            wrappedspan<Blend, false, true>(t, r, left, right, destination, depth);
        } else if constexpr (Kind == WRAPPEDHEIGHT) {
            wrappedspan<Blend, false, false>(t, r, left, right, destination, depth);
        } else {
            // The last template argument has no effect for clamped textures, as wrappedspan reads
            // it just in its unclamped branches.
            wrappedspan<Blend, true, false>(t, r, left, right, destination, depth);
        }
    }
}

// The order of the tests matters: the mask-based spans at the end rely on the earlier branches
// having taken the sizes that are not powers of two.
template <int Blend>
void rowsofblend(const TextureWalk& t, const TexturePlanes& p, int32_t first, int32_t last) {
    if (t.clamp && !t.poweroftwo) {
        rowsof<Blend, CLAMPED>(t, p, first, last);
    } else if (!t.poweroftwo) {
        // Equal when the height is itself a power of two and the width is not; the row mask alone
        // then keeps rows in range.
        if (t.heightwrap == t.height) {
            rowsof<Blend, WRAPPED>(t, p, first, last);
        } else {
            rowsof<Blend, WRAPPEDHEIGHT>(t, p, first, last);
        }
    } else if (p.d.x == 0.0) {
        rowsof<Blend, LEVEL>(t, p, first, last);
    } else {
        rowsof<Blend, BLOCKS>(t, p, first, last);
    }
}

}  // namespace

// Choosing the blend here, as a template argument, keeps that choice out of the pixel loops. Rows
// run from first up to but not including last, and a blend value not listed is drawn as reverse
// translucent.
void texturerows(const TextureWalk& t, const TexturePlanes& p, int32_t first, int32_t last, int32_t blend) {
    switch (blend) {
        case METHOD_OPAQUE: rowsofblend<METHOD_OPAQUE>(t, p, first, last); break;
        case METHOD_MASKED: rowsofblend<METHOD_MASKED>(t, p, first, last); break;
        case METHOD_TRANSLUCENT: rowsofblend<METHOD_TRANSLUCENT>(t, p, first, last); break;
        default: rowsofblend<METHOD_REVERSETRANSLUCENT>(t, p, first, last); break;
    }
}
