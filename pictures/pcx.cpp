// The PCX decoder: run-length coded planes, one with the closing 256-colour palette or three.
#include "pictures/pcx.h"

namespace {

// Checks the header, takes the palette from the end of the file and then draws line by line. Runs
// hands out one decoded byte per call and carries an unfinished run over into the next plane or
// line, so decodepcx has to ask for the bytes in stored order, padding included. Data that ends
// early stops the drawing but still returns 0.
constexpr int PALETTEBYTES = 768;

// The run-length stream: a byte of 192 or more repeats the next one (byte - 192) times.
struct Runs {
    const uint8_t *file;
    size_t length;
    size_t at;
    int left;
    uint8_t value;

    bool next(uint8_t &out) {
        while (left == 0) {
            if (at >= length) return false;
            const uint8_t byte = file[at++];
            if (byte >= 192) {
                if (at >= length) return false;
                // A count of 0 (byte 192) uses up its value byte and yields nothing, so the loop
                // goes round again; 195 gives 3 copies.
                left = byte - 192;
                value = file[at++];
            } else {
                left = 1;
                value = byte;
            }
        }
        left--;
        out = value;
        return true;
    }
};

}  // namespace

int decodepcx(const uint8_t *file, size_t length, const PictureTarget &target) {
    if (length < PCXHEADERBYTES || file[0] != 0x0A || file[1] != 5 || file[2] != 1 || file[3] != 8) return -1;
    // The header holds inclusive corners, so 0 to 319 is 320 wide; swapped corners give 0 or less
    // and are refused below.
    const int64_t width = static_cast<int64_t>(file[8] | file[9] << 8) - (file[4] | file[5] << 8) + 1;
    const int64_t height = static_cast<int64_t>(file[10] | file[11] << 8) - (file[6] | file[7] << 8) + 1;
    if (!picturesizeallowed(width, height)) return -1;
    const int planes = file[65];
    if (planes != 1 && planes != 3) return 0;
    // Lines are padded to the stored bytes per line; a count below the width cannot be right.
    const int64_t stored = file[66] | file[67] << 8;
    const int64_t linebytes = stored >= width ? stored : width;
    uint32_t palette[256];
    const bool haspalette = length >= PCXHEADERBYTES + PALETTEBYTES;
    for (int i = 0; i < 256; i++) {
        // With fewer than 768 bytes this offset wraps round, which is why it is used only when
        // haspalette is true.
        const size_t at = length - PALETTEBYTES + static_cast<size_t>(i) * 3;
        palette[i] = haspalette ? argbof(255, file[at], file[at + 1], file[at + 2]) : 0xFF000000u;
    }
    Runs runs{file, length, PCXHEADERBYTES, 0, 0};
    for (int64_t y = 0; y < height; y++) {
        for (int plane = 0; plane < planes; plane++) {
            for (int64_t x = 0; x < linebytes; x++) {
                uint8_t value;
                if (!runs.next(value)) return 0;
                if (x >= width) continue;
                if (planes == 1) {
                    putpicturepixel(target, x, y, palette[value]);
                    continue;
                }
                const int64_t column = x + target.xoffset, row = y + target.yoffset;
                if (column < 0 || row < 0 || column >= target.clipwidth || row >= target.clipheight) continue;
                // Planes come red, green, blue while memory holds blue first: plane 0 goes to byte
                // 2, plane 2 to byte 0.
                target.buffer[row * target.pitch + column * 4 + 2 - plane] = value;
            }
        }
    }
    return 0;
}
