// CRC-32 with tables computed at compile time, eight bytes per step.
#include "pictures/crc32.h"

#include <array>

namespace {

using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Table 0 is the byte-at-a-time table; table k gives the effect of a byte followed by k zero
// bytes, so that eight table lookups take eight bytes at once.
constexpr CrcTables makecrctables() {
    CrcTables tables{};
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; bit++) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        tables[0][i] = value;
    }
    for (size_t k = 1; k < tables.size(); k++)
        for (uint32_t i = 0; i < 256; i++)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    return tables;
}

constexpr CrcTables crctables = makecrctables();

uint32_t readlittle(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

uint32_t crc32(const uint8_t* data, size_t length, uint32_t crc) {
    crc = ~crc;
    for (; length >= 8; data += 8, length -= 8) {
        const uint32_t low = crc ^ readlittle(data), high = readlittle(data + 4);
        crc = crctables[7][low & 0xFF] ^ crctables[6][(low >> 8) & 0xFF] ^ crctables[5][(low >> 16) & 0xFF] ^
              crctables[4][low >> 24] ^ crctables[3][high & 0xFF] ^ crctables[2][(high >> 8) & 0xFF] ^
              crctables[1][(high >> 16) & 0xFF] ^ crctables[0][high >> 24];
    }
    for (; length > 0; data++, length--) crc = crctables[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
