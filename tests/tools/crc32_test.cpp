// CRC-32: the standard check values and a checksum continued over pieces.
#include <gtest/gtest.h>

#include <cstring>

#include "pictures/crc32.h"

namespace {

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

TEST(Crc32, ContinuesAcrossPieces) {
    const char* text = "123456789";
    for (size_t split = 0; split <= 9; split++) {
        const uint32_t first = crc32(bytes(text), split);
        EXPECT_EQ(crc32(bytes(text) + split, 9 - split, first), 0xCBF43926u) << "split at " << split;
    }
}

}  // namespace
