// The PNG writer: chunk framing and checksums, and image data that decodes to the rows given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pictures/crc32.h"
#include "tools/builder/pngwriter.h"

namespace {

// Encodes small images and takes the PNG apart again by hand, so the writer is judged by the bytes
// it gives. chunksof() splits the file at its chunk lengths, and the tests pass the image data
// chunk to unstore(), which strips the zlib wrapping and leaves the rows, each led by a filter
// byte. Both helpers record mismatches with EXPECT and still return, so the tests assert on the
// number of chunks before they index into them.
uint32_t be32(const uint8_t* p) {
    // The first byte is widened before its shift: as a plain int, a byte of 0x80 or more shifted
    // by 24 would run into the sign bit.
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

struct Chunk {
    std::string type;
    std::vector<uint8_t> body;
};

// Splits a PNG into chunks, checking the signature and every chunk's CRC.
std::vector<Chunk> chunksof(const ByteBuffer& png) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    EXPECT_GE(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(&png[at]);
        EXPECT_LE(at + 12 + length, png.size());
        // EXPECT only records the failure, so the loop has to stop here, before the checksum and
        // the copy read past the end.
        if (at + 12 + length > png.size()) break;
        // The CRC covers the type and the body but not the length field, hence 4 + length.
        EXPECT_EQ(crc32(&png[at + 4], 4 + length), be32(&png[at + 8 + length]));
        chunks.push_back({std::string(reinterpret_cast<const char*>(&png[at + 4]), 4),
                          std::vector<uint8_t>(&png[at + 8], &png[at + 8 + length])});
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    return chunks;
}

// Undoes a zlib stream of stored blocks, checking the block lengths and the Adler-32 sum.
std::vector<uint8_t> unstore(const std::vector<uint8_t>& z) {
    std::vector<uint8_t> out;
    EXPECT_EQ(((z[0] << 8) | z[1]) % 31, 0);  // zlib header check bits
    size_t at = 2;
    bool last = false;
    while (!last && at + 5 <= z.size()) {
        // Stored blocks start on byte boundaries, so bit 0 of this byte is the final-block flag
        // and bits 1 and 2 are the block type, 0 for stored.
        last = z[at] & 1;
        EXPECT_EQ(z[at] & 6, 0) << "only stored blocks are expected";
        const unsigned length = z[at + 1] | (z[at + 2] << 8), check = z[at + 3] | (z[at + 4] << 8);
        EXPECT_EQ(length ^ 0xFFFFu, check);
        at += 5;
        out.insert(out.end(), z.begin() + at, z.begin() + at + length);
        at += length;
    }
    EXPECT_TRUE(last);
    // The sum runs over the unpacked bytes. The 1 x 1 image unpacks to two zero bytes, which leave
    // a at 1 and take b to 1 and then 2, giving 0x00020001.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : out) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(at + 4, z.size());
    if (at + 4 <= z.size()) {
        EXPECT_EQ(be32(&z[at]), (b << 16) | a);
    }
    return out;
}

TEST(PngWriter, PalettisedImagesDecodeToTheirRows) {
    // Sizes chosen so the raw data is tiny, one block, and several stored blocks.
    const int sizes[][2] = {{1, 1}, {3, 2}, {300, 300}};
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
        // The values wrap at 256, and each row of the widest image starts 52 further on (300 * 7 =
        // 2100, less 2048), so swapped rows would show.
        for (size_t i = 0; i < indices.size(); i++) indices[i] = static_cast<uint8_t>(i * 7);
        uint8_t palette[768];
        for (int i = 0; i < 768; i++) palette[i] = static_cast<uint8_t>(i % 64);

        const std::vector<Chunk> chunks = chunksof(encodepngpalette(width, height, indices.data(), palette));
        ASSERT_EQ(chunks.size(), 4u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(be32(&chunks[0].body[0]), static_cast<uint32_t>(width));
        EXPECT_EQ(be32(&chunks[0].body[4]), static_cast<uint32_t>(height));
        EXPECT_EQ(chunks[0].body[8], 8);  // bit depth
        EXPECT_EQ(chunks[0].body[9], 3);  // indexed colour
        EXPECT_EQ(chunks[1].type, "PLTE");
        ASSERT_EQ(chunks[1].body.size(), 768u);
        EXPECT_EQ(chunks[1].body[63], 255);  // 6-bit 63 widens to full intensity
        EXPECT_EQ(chunks[1].body[0], 0);
        EXPECT_EQ(chunks[2].type, "IDAT");
        EXPECT_EQ(chunks[3].type, "IEND");

        const std::vector<uint8_t> raw = unstore(chunks[2].body);
        ASSERT_EQ(raw.size(), static_cast<size_t>(width + 1) * height);
        for (int y = 0; y < height; y++) {
            EXPECT_EQ(raw[static_cast<size_t>(y) * (width + 1)], 0) << "filter byte of row " << y;
            EXPECT_EQ(std::memcmp(&raw[static_cast<size_t>(y) * (width + 1) + 1], &indices[static_cast<size_t>(y) * width], width), 0);
        }
    }
}

TEST(PngWriter, RgbImagesCarryThreeBytesPerPixel) {
    const uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
    const std::vector<Chunk> chunks = chunksof(encodepngrgb(2, 2, rgb));
    // There is no palette chunk here, so the image data is chunk 1.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].body[9], 2);  // truecolour
    const std::vector<uint8_t> raw = unstore(chunks[1].body);
    const std::vector<uint8_t> expected = {0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 9, 8, 7};
    EXPECT_EQ(raw, expected);
}

}  // namespace
