// Byte stores that do not depend on the host's byte order, and whole-file output.
#include "tools/builder/bytewriter.h"

#include <cstdio>

// Appends integers and raw bytes to a growing buffer in a fixed byte order, and moves whole
// buffers to and from disk. Integers are split by shifts, so the output does not depend on the
// host, and files are opened in binary mode so that no byte is translated.
void putbyte(ByteBuffer& out, uint8_t value) { out.push_back(value); }

void putle16(ByteBuffer& out, int32_t value) {
    // Through unsigned, a negative value comes out as two's complement: -2 is stored as FE FF.
    const uint32_t bits = static_cast<uint32_t>(value);
    out.push_back(static_cast<uint8_t>(bits));
    out.push_back(static_cast<uint8_t>(bits >> 8));
}

void putle32(ByteBuffer& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

void putbe32(ByteBuffer& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putbytes(ByteBuffer& out, const uint8_t* data, size_t length) {
    out.insert(out.end(), data, data + length);
}

bool writebytesfile(const std::string& path, const ByteBuffer& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose writes out what stdio still holds, so a full disk may show up only here. It also runs
    // after a short write, which releases the handle.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

ByteBuffer readbytesfile(const std::string& path) {
    ByteBuffer bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A caller cannot tell a missing file from an empty one.
    if (!file) return bytes;
    uint8_t block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    return bytes;
}
