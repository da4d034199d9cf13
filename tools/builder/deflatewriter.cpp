// DEFLATE stored blocks and the zlib wrapping.
#include "tools/builder/deflatewriter.h"

#include <algorithm>

#include "pictures/adler32.h"

namespace {

// Wraps data as DEFLATE without compressing it, by cutting it into stored blocks, whose 16-bit
// length field sets this limit; zlibwrap then adds the zlib header and checksum.
constexpr size_t STOREDBLOCKLIMIT = 65535;

}  // namespace

ByteBuffer deflatestored(const uint8_t *data, size_t length) {
    ByteBuffer out;
    size_t position = 0;
    // The body runs once even for empty input, because a stream needs a final block.
    do {
        const size_t count = std::min(STOREDBLOCKLIMIT, length - position);
        // Bit 0 marks the last block; the zero bits above it select the stored type.
        putbyte(out, position + count == length ? 1 : 0);
        putle16(out, static_cast<int32_t>(count));
        putle16(out, static_cast<int32_t>(~count & 0xFFFF));
        putbytes(out, data + position, count);
        position += count;
    } while (position < length);
    return out;
}

ByteBuffer zlibwrap(const ByteBuffer &deflated, const uint8_t *data, size_t length) {
    ByteBuffer out;
    putbyte(out, 0x78);
    putbyte(out, 0x01);
    putbytes(out, deflated.data(), deflated.size());
    // The checksum covers the uncompressed bytes, so data must be what deflated decodes to.
    putbe32(out, adler32(data, length));
    return out;
}
