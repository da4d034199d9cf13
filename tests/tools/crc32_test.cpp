// CRC-32: the standard check values and a checksum continued over pieces.
#include <gtest/gtest.h>

#include <cstring>

#include "pictures/crc32.h"

namespace {

// Only the pointer type changes and nothing is copied, so the text must stay alive while the bytes
// are read.
const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

TEST(Crc32, StandardCheckValues) {
    struct Case {
        const char* text;
        uint32_t crc;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case& c : cases) EXPECT_EQ(crc32(bytes(c.text), std::strlen(c.text)), c.crc) << c.text;
}

// The finished checksum of the first piece is passed in as the start of the second. Splits at 0
// and 9 make one piece empty, and an empty piece must leave the checksum unchanged.
TEST(Crc32, ContinuesAcrossPieces) {
    const char* text = "123456789";
    for (size_t split = 0; split <= 9; split++) {
        const uint32_t first = crc32(bytes(text), split);
        EXPECT_EQ(crc32(bytes(text) + split, 9 - split, first), 0xCBF43926u) << "split at " << split;
    }
}

// The definition itself, one bit at a time, against which the table-driven steps are checked.
uint32_t bitwisecrc32(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; i++) {
        crc ^= data[i];
        // The bits are taken lowest first, so the register shifts right and the polynomial is in
        // its bit-reversed form.
        for (int bit = 0; bit < 8; bit++) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    // With no data the inverted start value gives 0, the same as the check value for the empty
    // text.
    return ~crc;
}

TEST(Crc32, EveryLengthAndAlignmentMatchesTheBitwiseDefinition) {
    uint8_t data[80];
    uint32_t seed = 12345;
    // The seed is fixed, so every run checks the same bytes. They come from bits 16 to 23, since
    // the lowest bits of such a generator repeat after very few steps.
    for (uint8_t& byte : data) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    // Eight starting offsets, each with every length up to the end of the buffer, cover runs with
    // uneven beginnings and ends.
    for (size_t start = 0; start < 8; start++)
        for (size_t length = 0; start + length <= sizeof data; length++)
            ASSERT_EQ(crc32(data + start, length), bitwisecrc32(data + start, length))
                << "start " << start << ", length " << length;
}

}  // namespace
