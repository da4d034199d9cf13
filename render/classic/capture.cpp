// Screen capture: file numbering, the frame or the OpenGL colour buffer, and the three writers.
#include "render/classic/capture.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "console/enginecommands.h"
#include "console/osd.h"
#include "pictures/pngwriter.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "world/palette.h"

// Saves the current picture to the next free numbered file. The public functions choose a format
// and meet in capture, which opens the file, locks the frame and lets writepicture pick the pixel
// source and the writer. The writers tell the two sources apart by `Picture::rgb`, which is null
// for the 8-bit frame. The counter persists between calls and moves past numbers already taken and
// past each saved picture.
int16_t capturecounter = 0;

namespace {

enum class Format { tga, pcx, png };

constexpr int CAPTURENAMELIMIT = 512;
constexpr int PCXHEADERBYTES = 128;
constexpr uint8_t PCXPALETTEMARK = 12;
constexpr int32_t PCXRUNLIMIT = 63;

const char *extension(Format format) {
    return format == Format::tga ? "tga" : format == Format::pcx ? "pcx" : "png";
}

bool truecolour() { return rendermode == 3 && gamemodeset; }

// The picture being written: the 8-bit frame, or the colour buffer read back bottom row first.
struct Picture {
    int32_t width, height;
    std::unique_ptr<uint8_t[]> rgb;  // true colour: width × height × 3, bottom row first
    const uint8_t *row(int32_t y) const { return framebase + static_cast<int64_t>(y) * framepitch; }
    const uint8_t *rgbrow(int32_t y) const {  // y counted from the top
        // OpenGL delivers the bottom row first, so the top row is the last one in the buffer: in a
        // picture 200 rows high, y 0 is stored row 199.
        return rgb.get() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 3;
    }
};

bool readcolourbuffer(Picture &picture) {
    const size_t bytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3;
    picture.rgb.reset(new (std::nothrow) uint8_t[bytes]);
    if (!picture.rgb) return false;
    // Packs rows without padding, as the buffer size and rgbrow assume. At a width of 101 a row
    // has 303 bytes; the default alignment of 4 would make it 304 and write beyond the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.get());
    return glGetError() == GL_NO_ERROR;
}

bool put(FILE *file, const void *bytes, size_t count) { return std::fwrite(bytes, 1, count, file) == count; }

void putle16(uint8_t *at, int32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

bool writetga(FILE *file, const Picture &picture) {
    const bool rgb = picture.rgb != nullptr;
    uint8_t header[18] = {};
    // True colour is written as type 2 without a colour map, the 8-bit frame as type 1 with a map
    // of 256 entries of 24 bits. The descriptor byte stays 0, which places the origin at the
    // bottom left, so both loops below write the bottom row first.
    header[1] = rgb ? 0 : 1;
    header[2] = rgb ? 2 : 1;
    if (!rgb) {
        putle16(header + 5, 256);
        header[7] = 24;
    }
    putle16(header + 12, picture.width);
    putle16(header + 14, picture.height);
    header[16] = rgb ? 24 : 8;
    if (!put(file, header, sizeof header)) return false;
    if (rgb) {
        std::vector<uint8_t> line(static_cast<size_t>(picture.width) * 3);
        for (int32_t y = picture.height - 1; y >= 0; --y) {
            const uint8_t *source = picture.rgbrow(y);
            for (int32_t x = 0; x < picture.width; ++x) {
                // TGA stores blue, green, red, so the outer two bytes of each pixel change places;
                // the colour map below has the same order.
                line[x * 3] = source[x * 3 + 2];
                line[x * 3 + 1] = source[x * 3 + 1];
                line[x * 3 + 2] = source[x * 3];
            }
            if (!put(file, line.data(), line.size())) return false;
        }
        return true;
    }
    uint8_t map[256 * 3];
    for (int i = 0; i < 256; ++i) {
        map[i * 3] = displaypalette[i].blue;
        map[i * 3 + 1] = displaypalette[i].green;
        map[i * 3 + 2] = displaypalette[i].red;
    }
    if (!put(file, map, sizeof map)) return false;
    for (int32_t y = picture.height - 1; y >= 0; --y)
        if (!put(file, picture.row(y), static_cast<size_t>(picture.width))) return false;
    return true;
}

bool writepcx(FILE *file, const Picture &picture) {
    const bool rgb = picture.rgb != nullptr;
    uint8_t header[PCXHEADERBYTES] = {};
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    // PCX stores the last column and row rather than the size, so a width of 640 is written as
    // 639.
    putle16(header + 8, picture.width - 1);
    putle16(header + 10, picture.height - 1);
    putle16(header + 12, 72);
    putle16(header + 14, 72);
    header[65] = rgb ? 3 : 1;
    // The bytes per line must be even: a width of 101 gives 102, matching the zero that
    // encodepcxline appends to odd lines.
    putle16(header + 66, picture.width + (picture.width & 1));
    putle16(header + 68, 1);
    if (!put(file, header, sizeof header)) return false;
    // In the worst case each pixel takes two bytes, when no neighbours are equal and all values
    // are 0xC0 or more; one more byte holds the padding.
    std::vector<uint8_t> line(static_cast<size_t>(picture.width) * 2 + 1);
    for (int32_t y = 0; y < picture.height; ++y) {
        // Each row is written as a full line of red, then green, then blue. A plane starts at its
        // own byte of the first pixel and steps by 3.
        for (int32_t plane = 0; plane < (rgb ? 3 : 1); ++plane) {
            const uint8_t *source = rgb ? picture.rgbrow(y) + plane : picture.row(y);
            const int32_t length = encodepcxline(source, picture.width, rgb ? 3 : 1, line.data());
            if (!put(file, line.data(), static_cast<size_t>(length))) return false;
        }
    }
    if (rgb) return true;
    uint8_t palette[1 + 256 * 3];
    // The 256 colours follow the picture data, introduced by this mark byte, and make up the last
    // 769 bytes of the file.
    palette[0] = PCXPALETTEMARK;
    for (int i = 0; i < 256; ++i) {
        palette[1 + i * 3] = displaypalette[i].red;
        palette[2 + i * 3] = displaypalette[i].green;
        palette[3 + i * 3] = displaypalette[i].blue;
    }
    return put(file, palette, sizeof palette);
}

bool writepng(FILE *file, const Picture &picture) {
    if (picture.rgb != nullptr) {
        // The top row lies last in the buffer, so the writer gets its address and a negative pitch
        // to walk down the picture: -1920 at a width of 640.
        const int64_t pitch = int64_t{picture.width} * 3;
        return writepngpicture(file, picture.width, picture.height, picture.rgbrow(0), -pitch, nullptr);
    }
    uint8_t palette[256 * 3];
    for (int i = 0; i < 256; ++i) {
        palette[i * 3] = displaypalette[i].red;
        palette[i * 3 + 1] = displaypalette[i].green;
        palette[i * 3 + 2] = displaypalette[i].blue;
    }
    return writepngpicture(file, picture.width, picture.height, picture.row(0), framepitch, palette);
}

bool writepicture(FILE *file, Format format) {
    Picture picture{screenwidth, screenheight, nullptr};
    if (picture.width < 1 || picture.height < 1) return false;
    if (truecolour()) {
        if (!readcolourbuffer(picture)) return false;
    } else if (framebase == nullptr) {
        return false;
    }
    switch (format) {
        case Format::tga: return writetga(file, picture);
        case Format::pcx: return writepcx(file, picture);
        case Format::png: return writepng(file, picture);
    }
    return false;
}

// Opens the next free numbered file for writing; null when none is left or it cannot be made.
FILE *opennumbered(const char *name, Format format, std::string &path) {
    const char *dot = std::strrchr(name, '.');
    if (dot == nullptr || dot - name < 4 || dot - name + 8 > CAPTURENAMELIMIT) return nullptr;
    // Drops the four characters before the last dot, and the extension, to make room for the
    // number and the format's own extension. "capt0000.pcx" with counter 12 and TGA becomes
    // "capt0012.tga".
    const std::string stem(name, static_cast<size_t>(dot - name - 4));
    for (; capturecounter < CAPTURENUMBERLIMIT; ++capturecounter) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(capturecounter));
        path = stem + digits + "." + extension(format);
        if (FILE *existing = std::fopen(path.c_str(), "rb")) {
            std::fclose(existing);
            continue;
        }
        // Exclusive creation: a file that appeared since the look is skipped, never overwritten.
        FILE *file = std::fopen(path.c_str(), "wbx");
        if (file != nullptr) return file;
        // Only a name that already exists moves on to the next number; other errors, such as a
        // missing directory, would repeat for each one.
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

int capture(const char *name, Format format) {
    std::string path;
    FILE *file = opennumbered(name, format, path);
    if (file == nullptr) return -1;
    lockframe();
    bool written = writepicture(file, format);
    unlockframe();
    // fclose stands first so that it runs even after a failed write. Its result counts too,
    // because buffered bytes may reach the disk only at this point.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        // Removes the incomplete file; the counter has not moved on, so the next capture can use
        // the same number.
        std::remove(path.c_str());
        return -1;
    }
    OSD_PrintText("Saved screenshot to %s\n", path.c_str());
    ++capturecounter;
    return 0;
}

}  // namespace

// Run-length codes one line of `count` bytes taken `stride` apart and returns the bytes written.
// The values 5, 5, 5, 200 become C3 05 C1 C8 in hexadecimal.
int32_t encodepcxline(const uint8_t *source, int32_t count, int32_t stride, uint8_t *out) {
    int32_t written = 0;
    auto flush = [&](uint8_t value, int32_t run) {
        // Bytes from 0xC0 up announce a run, so a single pixel with such a value must be written
        // as a run of one.
        if (run == 1 && value < 0xC0) {
            out[written++] = value;
            return;
        }
        out[written++] = static_cast<uint8_t>(0xC0 | run);
        out[written++] = value;
    };
    int32_t run = 0;
    uint8_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t byte = source[static_cast<int64_t>(i) * stride];
        if (run > 0 && byte == value) {
            // The count has six bits, so a run is written out at 63 and the next byte starts
            // afresh: 64 pixels of value 7 become FF 07 07.
            if (++run == PCXRUNLIMIT) {
                flush(value, run);
                run = 0;
            }
            continue;
        }
        if (run > 0) flush(value, run);
        value = byte;
        run = 1;
    }
    if (run > 0) flush(value, run);
    if (count & 1) out[written++] = 0;
    return written;
}

int capturetga(const char *name, uint8_t) { return capture(name, Format::tga); }
int capturepcx(const char *name, uint8_t) { return capture(name, Format::pcx); }
int capturepng(const char *name, uint8_t) { return capture(name, Format::png); }

int capturescreen(const char *name, uint8_t invert) {
    // Any setting other than 0 and 2 gives PCX.
    if (screencaptureformat == 0) return capturetga(name, invert);
    if (screencaptureformat == 2) return capturepng(name, invert);
    return capturepcx(name, invert);
}
