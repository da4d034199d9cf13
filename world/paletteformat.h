// "palette.dat": the base palette, the shade count, lookup table 0 and the blend table.
#pragma once

#include <cstdint>
#include <vector>

constexpr int PALETTEBYTES = 768;          // 256 × (red, green, blue), each 0..63
constexpr int PALETTECOMPONENTLIMIT = 64;  // components are 6-bit
constexpr int PALETTESHADECOUNTOFFSET = 768;  // int16 shade count N
constexpr int PALETTELOOKUPOFFSET = 770;      // N × 256 bytes of lookup table 0, then the blend table
constexpr int BLENDTABLEBYTES = 65536;        // byte a × 256 + b: colours a and b mixed

// Total file size for a shade count.
constexpr int64_t palettefilebytes(int shadecount) {
    return PALETTELOOKUPOFFSET + 256 * static_cast<int64_t>(shadecount) + BLENDTABLEBYTES;
}

// The bytes of "palette.dat"; lookup holds shadecount × 256 bytes.
std::vector<uint8_t> encodepalettefile(const uint8_t* palette, int16_t shadecount,
                                       const uint8_t* lookup, const uint8_t* blend);
