// The GIF decoder: blocks up to the first image, its LZW data and the background around it.
#include "pictures/gif.h"

#include <vector>

namespace {

constexpr int CODELIMIT = 4096;  // codes of up to 12 bits
constexpr int SCREENBYTES = 13;  // signature and logical screen descriptor

uint32_t le16(const uint8_t *p) { return p[0] | p[1] << 8; }

// Reads a colour table of 2^(bits + 1) entries; false when the file ends inside it.
bool readtable(const uint8_t *file, size_t length, size_t &at, int bits, uint32_t *palette) {
    const int entries = 2 << bits;
    if (at + static_cast<size_t>(entries) * 3 > length) return false;
    for (int i = 0; i < entries; i++)
        palette[i] = argbof(255, file[at + i * 3], file[at + i * 3 + 1], file[at + i * 3 + 2]);
    at += static_cast<size_t>(entries) * 3;
    return true;
}

// Steps over data sub-blocks up to and including the empty one; false when the file ends first.
bool skipsubblocks(const uint8_t *file, size_t length, size_t &at) {
    while (at < length) {
        const uint8_t size = file[at++];
        if (size == 0) return true;
        at += size;
    }
    return false;
}

// The image data as one bit stream read across its sub-blocks.
struct CodeReader {
    const uint8_t *file;
    size_t length;
    size_t at;         // next byte to read
    size_t blockleft;  // bytes left in the current sub-block
    uint32_t bits;
    int bitcount;
    bool ended;

    int read(int size) {
        while (bitcount < size) {
            if (blockleft == 0) {
                if (ended || at >= length || file[at] == 0) {
                    ended = true;
                    return -1;
                }
                blockleft = file[at++];
            }
            if (at >= length) {
                ended = true;
                return -1;
            }
            bits |= static_cast<uint32_t>(file[at++]) << bitcount;
            bitcount += 8;
            blockleft--;
        }
        const int code = static_cast<int>(bits & ((1u << size) - 1));
        bits >>= size;
        bitcount -= size;
        return code;
    }
};

// Where the n-th row of the image data goes: interlaced images come in four passes.
int64_t imagerow(int64_t n, int64_t height, bool interlaced) {
    if (!interlaced) return n;
    const int64_t pass1 = (height + 7) / 8, pass2 = (height + 3) / 8, pass3 = (height + 1) / 4;
    if (n < pass1) return n * 8;
    n -= pass1;
    if (n < pass2) return 4 + n * 8;
    n -= pass2;
    if (n < pass3) return 2 + n * 4;
    n -= pass3;
    return 1 + n * 2;
}

}  // namespace

int decodegif(const uint8_t *file, size_t length, const PictureTarget &target) {
    if (length < SCREENBYTES || file[0] != 'G' || file[1] != 'I' || file[2] != 'F' || file[12] != 0) return -1;
    const int64_t screenwidth = le16(file + 6), screenheight = le16(file + 8);
    if (screenwidth > PICTURESIZELIMIT || screenheight > PICTURESIZELIMIT) return -1;
    const bool globaltable = file[10] & 0x80;
    uint32_t global[256], local[256];
    for (int i = 0; i < 256; i++) global[i] = local[i] = 0xFF000000u;
    size_t at = SCREENBYTES;
    if (globaltable && !readtable(file, length, at, file[10] & 7, global)) return 0;
    int transparent = -1;
    while (at < length && file[at] != 0x2C) {
        const uint8_t introducer = file[at++];
        if (introducer != 0x21 || at >= length) return 0;  // the trailer, or something unknown
        const uint8_t label = file[at++];
        if (label == 0xF9 && at + 5 <= length && file[at] >= 4) transparent = (file[at + 1] & 1) ? file[at + 4] : -1;
        if (!skipsubblocks(file, length, at)) return 0;
    }
    if (at + 10 > length) return 0;
    const int64_t left = le16(file + at + 1), top = le16(file + at + 3);
    const int64_t width = le16(file + at + 5), height = le16(file + at + 7);
    const uint8_t flags = file[at + 9];
    at += 10;
    if (!picturesizeallowed(width, height)) return -1;
    const bool localtable = flags & 0x80;
    if (localtable && !readtable(file, length, at, flags & 7, local)) return 0;
    uint32_t *palette = localtable ? local : global;
    if (transparent >= 0) palette[transparent] &= 0x00FFFFFFu;

    // The screen around the image takes the background colour (transparent black without a global table).
    const uint32_t background = globaltable ? palette[file[11]] : 0;
    int64_t firstcolumn, endcolumn;
    picturecolumns(target, screenwidth, firstcolumn, endcolumn);
    for (int64_t y = 0; y < screenheight; y++) {
        if (!picturerowvisible(target, y)) continue;
        for (int64_t x = firstcolumn; x < endcolumn; x++)
            if (x < left || x >= left + width || y < top || y >= top + height) putpicturepixel(target, x, y, background);
    }

    if (at >= length) return 0;
    const int minimum = file[at++];
    if (minimum < 1 || minimum > 11) return 0;
    const int clear = 1 << minimum, end = clear + 1;
    std::vector<uint16_t> prefix(CODELIMIT);
    std::vector<uint16_t> suffix(CODELIMIT), stack(CODELIMIT + 1);
    CodeReader reader{file, length, at, 0, 0, 0, false};
    int size = minimum + 1, next = end + 1, previous = -1;
    const bool interlaced = flags & 0x40;
    int64_t produced = 0;
    const int64_t total = width * height;
    auto emit = [&](int value) {
        const int64_t row = imagerow(produced / width, height, interlaced);
        putpicturepixel(target, left + produced % width, top + row, value < 256 ? palette[value] : 0xFF000000u);
        produced++;
    };
    while (produced < total) {
        const int code = reader.read(size);
        if (code < 0 || code == end) break;
        if (code == clear) {
            size = minimum + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code >= clear) break;
            emit(code);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= CODELIMIT)) break;
        // The string of the code (or, for the code about to be made, the previous one plus its first value).
        int depth = 0, walk = code == next ? previous : code;
        while (walk >= clear) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = static_cast<uint16_t>(walk);
        const int firstvalue = walk;
        const bool kwkwk = code == next;
        if (next < CODELIMIT) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = static_cast<uint16_t>(firstvalue);
            next++;
            if (next == (1 << size) && size < 12) size++;
        }
        for (int i = depth - 1; i >= 0 && produced < total; i--) emit(stack[i]);
        if (kwkwk && produced < total) emit(firstvalue);
        previous = code;
    }
    return 0;
}
