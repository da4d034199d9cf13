// PNG encoder: the image data goes into stored (uncompressed) deflate blocks inside one zlib stream.
#include "tools/builder/pngwriter.h"

#include "pictures/crc32.h"
#include "tools/builder/deflatewriter.h"

namespace {

// Assembles a PNG in memory as a signature followed by length-prefixed, checksummed chunks. Both
// public encoders feed one shared routine that differs only in colour type, pixel size and an
// optional palette chunk, and the write functions pass its result on to a file.
constexpr uint8_t PNGSIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The length counts the body alone, while the checksum covers type and body; `typestart` therefore
// skips the four length bytes.
void putchunk(ByteBuffer& out, const char* type, const ByteBuffer& body) {
    putbe32(out, static_cast<uint32_t>(body.size()));
    const size_t typestart = out.size();
    putbytes(out, reinterpret_cast<const uint8_t*>(type), 4);
    putbytes(out, body.data(), body.size());
    putbe32(out, crc32(out.data() + typestart, out.size() - typestart));
}

// A zlib stream of stored blocks; PNG readers need no compression, only the framing.
ByteBuffer zlibstored(const ByteBuffer& raw) {
    // The raw bytes go in twice because the zlib trailer holds a checksum of the uncompressed
    // data.
    return zlibwrap(deflatestored(raw.data(), raw.size()), raw.data(), raw.size());
}

ByteBuffer encode(int width, int height, int colourtype, int bytesperpixel, const uint8_t* pixels,
                  const ByteBuffer* palettebody) {
    ByteBuffer out(PNGSIGNATURE, PNGSIGNATURE + 8);
    ByteBuffer header;
    putbe32(header, static_cast<uint32_t>(width));
    putbe32(header, static_cast<uint32_t>(height));
    putbyte(header, 8);  // bits per sample
    putbyte(header, static_cast<uint8_t>(colourtype));
    putbyte(header, 0);  // deflate
    putbyte(header, 0);  // adaptive filtering
    putbyte(header, 0);  // no interlace
    putchunk(out, "IHDR", header);
    // The palette has to come before the image data that refers to it.
    if (palettebody) putchunk(out, "PLTE", *palettebody);

    const size_t rowbytes = static_cast<size_t>(width) * bytesperpixel;
    ByteBuffer raw;
    // Each row takes one byte more than its pixels, for the filter type in front: a 10-pixel RGB
    // row is 31 bytes.
    raw.reserve((rowbytes + 1) * height);
    for (int y = 0; y < height; y++) {
        putbyte(raw, 0);  // filter type none
        putbytes(raw, pixels + rowbytes * y, rowbytes);
    }
    putchunk(out, "IDAT", zlibstored(raw));
    // An empty body still gets a length of zero and a checksum over its type.
    putchunk(out, "IEND", {});
    return out;
}

}  // namespace

ByteBuffer encodepngrgb(int width, int height, const uint8_t* rgb) {
    // Colour type 2 is RGB, at three bytes per pixel.
    return encode(width, height, 2, 3, rgb, nullptr);
}

// `palette6` must hold 768 bytes, each 0 to 63. The top two bits are repeated at the bottom, so 32
// becomes 128 | 2 = 130.
ByteBuffer encodepngpalette(int width, int height, const uint8_t* indices, const uint8_t* palette6) {
    ByteBuffer palette;
    // 6-bit components widened so that 63 becomes 255.
    for (int i = 0; i < 768; i++) putbyte(palette, static_cast<uint8_t>((palette6[i] << 2) | (palette6[i] >> 4)));
    return encode(width, height, 3, 1, indices, &palette);
}

bool writepngrgb(const std::string& path, int width, int height, const uint8_t* rgb) {
    return writebytesfile(path, encodepngrgb(width, height, rgb));
}

bool writepngpalette(const std::string& path, int width, int height, const uint8_t* indices,
                     const uint8_t* palette6) {
    return writebytesfile(path, encodepngpalette(width, height, indices, palette6));
}
