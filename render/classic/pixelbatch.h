// Per-batch parameters of the pixel routines: set once before a batch, read by every call in it.
#pragma once

#include <bit>
#include <cstdint>

struct PixelBatch {
    int32_t pitch;                 // bytes from one destination row to the next
    int32_t columnshift;           // opaque columns: texel row = position >> columnshift
    int32_t maskedcolumnshift;     // masked columns
    int32_t transcolumnshift;      // translucent columns
    const uint8_t* blendtable;     // 256 x 256 translucency table
    bool transreverse;             // false: table[frame * 256 + new], true: table[new * 256 + frame]
    int32_t flatxbits, flatybits;  // flat-span texture size as powers of two
    const uint8_t* flattexture;
    const uint8_t* flatshade;            // flat-span shade table (all levels)
    int32_t maskedxbits, maskedybits;    // masked-span texture size
    int32_t transxbits, transybits;      // translucent-span texture size
    int32_t slopedxbits, slopedybits;    // sloped-strip texture size
    const uint8_t* slopedtexture;
    int32_t slopedpitch;                 // row step of the sloped strip (negative: drawn upward)
    float slopedstep;                    // slopedepthstep taken at set-up
    uint32_t tilestep1, tilestep2;       // fraction steps of the tile-row accumulators
    int32_t tileaddressstep;             // whole texel-address step per pixel
    int32_t tilecolumnstep;              // address step when the column accumulator borrows
    const uint8_t* tileshade;
    bool tilemasked;                     // settilerow / setmaskedtilerow
    uint32_t scaledstep;                 // scaled tile rows: fraction step
    int32_t scaledaddressstep;           // and whole address step
    int32_t scaledcolumnstep;            // address step when the accumulator borrows
    const uint8_t* scaledshade;
    uint32_t transtilestep1, transtilestep2;  // translucent tile columns
    int32_t transtileaddressstep, transtilecolumnstep;
    const uint8_t* transtileshade;
    int32_t voxelpitch;                  // voxel slabs
    const uint8_t* voxelshade;
};

extern PixelBatch pixelbatch;  // the parameters of the current batch of every routine

// Four 32-bit lanes that advance together (in one vector register where the processor has
// them), and the same bits read as eight 16-bit halves: half 2k is the low half of lane k.
using Lanes = uint32_t __attribute__((vector_size(16)));
using HalfLanes = uint16_t __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little, "the half lanes are read as on a little-endian processor");
// Eight lanes, for the routines' wide variants (one register with AVX2).
using WideLanes = uint32_t __attribute__((vector_size(32)));
using WideHalfLanes = uint16_t __attribute__((vector_size(32)));

// Texture size bits from outside data are kept where every shift stays defined.
constexpr int32_t clampbits(int32_t bits) { return bits < 0 ? 0 : (bits > 16 ? 16 : bits); }
constexpr int32_t clampshift(int32_t shift) { return shift < 0 ? 0 : (shift > 31 ? 31 : shift); }

// Stores the pitch in every routine that steps rows.
void setframepitch(int32_t pitch);
// Sets the translucency table and its operand order for every translucent routine.
void settranslucencytable(const uint8_t* table);
void settransnormal();
void settransreverse();

// Blends a new pixel over the frame pixel; the order is a template argument so that the
// translucent loops choose it once per call instead of once per pixel.
template <bool Reverse>
inline uint8_t blendpixel(const uint8_t* table, uint8_t frame, uint8_t fresh) {
    // Unsigned indices: the address needs no sign extension.
    return Reverse ? table[(uint32_t{fresh} << 8) | frame] : table[(uint32_t{frame} << 8) | fresh];
}
