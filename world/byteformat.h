// Little-endian field readers and writers for the engine's file layouts, whatever the host order.
#pragma once

#include <cstdint>
#include <vector>

// Converts integers to and from bytes with the lowest byte first, using shifts instead of memory
// copies, so host byte order and alignment do not matter. The append functions grow the vector and
// reuse the write functions. The readers and writers check no bounds; the caller must provide two
// or four bytes.
inline int16_t readle16(const uint8_t* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

inline int32_t readle32(const uint8_t* bytes) {
    // Each byte is widened to unsigned first, since shifting a high byte by 24 as int could run
    // into the sign bit.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) |
                                (static_cast<uint32_t>(bytes[1]) << 8) |
                                (static_cast<uint32_t>(bytes[2]) << 16) |
                                (static_cast<uint32_t>(bytes[3]) << 24));
}

// The same fields read as unsigned counts, sizes and offsets.
inline uint16_t readleu16(const uint8_t* bytes) { return static_cast<uint16_t>(readle16(bytes)); }
// The cast keeps the bits: four bytes of 255 read as -1 above and as 4294967295 here.
inline uint32_t readleu32(const uint8_t* bytes) { return static_cast<uint32_t>(readle32(bytes)); }

inline void writele16(uint8_t* bytes, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    bytes[0] = static_cast<uint8_t>(bits);
    bytes[1] = static_cast<uint8_t>(bits >> 8);
}

inline void writele32(uint8_t* bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; i++) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline void appendle16(std::vector<uint8_t>& out, int16_t value) {
    out.resize(out.size() + 2);
    // The pointer is taken after the resize, which may move the storage.
    writele16(out.data() + out.size() - 2, value);
}

inline void appendle32(std::vector<uint8_t>& out, int32_t value) {
    out.resize(out.size() + 4);
    writele32(out.data() + out.size() - 4, value);
}
