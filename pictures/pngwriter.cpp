// PNG output: signature, header, palette, one compressed image chunk and the end chunk.
#include "pictures/pngwriter.h"

#include <cstring>
#include <new>
#include <vector>

#include "pictures/crc32.h"
#include "pictures/deflater.h"

namespace {

// Builds the whole picture in memory, compresses it in one go and then writes the chunks in the
// order PNG requires. writepngpicture puts a filter byte before each row and passes the result to
// zlibcompress; writechunk frames each body with its length, type and checksum. Writing stops at
// the first failure, and what has reached the file by then stays there.
constexpr uint8_t PNGSIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t COLOURINDEXED = 3, COLOURRGB = 2;

void putbe32(std::vector<uint8_t> &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

bool writechunk(FILE *file, const char *type, const uint8_t *body, size_t length) {
    std::vector<uint8_t> head;
    putbe32(head, static_cast<uint32_t>(length));
    head.insert(head.end(), type, type + 4);
    uint32_t crc = crc32(head.data() + 4, 4);
    // The checksum continues from the type into the body; the length field is not part of it.
    crc = crc32(body, length, crc);
    std::vector<uint8_t> tail;
    putbe32(tail, crc);
    return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
           (length == 0 || std::fwrite(body, 1, length, file) == length) &&
           std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

}  // namespace

bool writepngpicture(FILE *file, int32_t width, int32_t height, const uint8_t *firstrow, int64_t pitch,
                     const uint8_t *palette) {
    if (width < 1 || height < 1) return false;
    try {
        const size_t rowbytes = static_cast<size_t>(width) * (palette != nullptr ? 1 : 3);
        std::vector<uint8_t> raw;
        raw.reserve((rowbytes + 1) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y) {
            raw.push_back(0);  // no filter: frames of few colours pack well as they are
            // The product is 64-bit and signed, so a negative pitch steps back through memory from
            // the first row.
            const uint8_t *row = firstrow + pitch * y;
            raw.insert(raw.end(), row, row + rowbytes);
        }
        const std::vector<uint8_t> compressed = zlibcompress(raw.data(), raw.size());

        std::vector<uint8_t> header;
        putbe32(header, static_cast<uint32_t>(width));
        putbe32(header, static_cast<uint32_t>(height));
        // 8 bits per sample and the colour type, then compression, filter method and interlacing,
        // all 0.
        header.insert(header.end(), {8, palette != nullptr ? COLOURINDEXED : COLOURRGB, 0, 0, 0});
        return std::fwrite(PNGSIGNATURE, 1, sizeof PNGSIGNATURE, file) == sizeof PNGSIGNATURE &&
               writechunk(file, "IHDR", header.data(), header.size()) &&
               (palette == nullptr || writechunk(file, "PLTE", palette, 768)) &&
               writechunk(file, "IDAT", compressed.data(), compressed.size()) && writechunk(file, "IEND", nullptr, 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
}
