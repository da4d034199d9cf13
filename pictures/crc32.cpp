// CRC-32 with a table computed at compile time.
#include "pictures/crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> makecrctable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; bit++) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> crctable = makecrctable();

}  // namespace

uint32_t crc32(const uint8_t* data, size_t length, uint32_t crc) {
    crc = ~crc;
    for (size_t i = 0; i < length; i++) crc = crctable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
