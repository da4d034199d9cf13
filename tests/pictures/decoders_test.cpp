// The picture decoders against Pillow on a corpus made at test time, and their clipping, sizes
// and refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/picture.h"
#include "tests/support/groupwriter.h"
#include "tests/support/logcapture.h"
#include "tests/support/oracle.h"
#include "tools/builder/bmpwriter.h"
#include "tools/builder/celwriter.h"
#include "tools/builder/gifwriter.h"
#include "tools/builder/jpegwriter.h"
#include "tools/builder/pcxwriter.h"
#include "tools/builder/tgawriter.h"

namespace {

// Pictures are encoded, decoded and compared pixel by pixel with what other programs make of the
// same files. corpus() fills a scratch directory once, first from the encoders and then from a
// Python program, and lists the files that have Pillow's pixels beside them. Most tests walk that
// list, taking our pixels from decodefile() and Pillow's from oracle(). Both pack a pixel as
// 0xAARRGGBB, so pixels compare as plain integers. Other tests encode a small picture in memory
// and work out the expected pixels themselves. This value fills buffers beforehand, so that a
// pixel the decoder left alone can be told from a written one.
constexpr uint32_t SENTINEL = 0x5A5A5A5Au;

// A smooth picture with a sharp block, or one limited to `colours` colours.
PictureSource testpicture(int width, int height, int colours = 0, bool alpha = false) {
    PictureSource picture{width, height, {}};
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            // Red and green ramp slowly, but blue wraps at 256, which gives the sharp edges: x + y
            // = 51 yields 255 and x + y = 52 yields 260 & 255 = 4.
            uint32_t r = (x * 255 / width) & 255, g = (y * 255 / height) & 255, b = ((x + y) * 5) & 255;
            if (colours > 0) {
                // Each k gives its own colour, because 97 is odd and so k * 97 differs modulo 256
                // for every k below 256. With 16 colours, x = 3 and y = 2 give k = 19 % 16 = 3,
                // hence red 35, green 201 and blue 13.
                const int k = (x * 3 + y * 5 + x * y / 7) % colours;
                r = (k * 97) % 256;
                g = (k * 57 + 30) % 256;
                b = (k * 23 + 200) % 256;
            }
            const uint32_t a = alpha ? static_cast<uint32_t>((x * 7 + y * 3) % 256) : 255;
            // Pixels go in row by row from the top, so (x, y) ends up at index y * width + x,
            // whatever row order an encoder later stores.
            picture.argb.push_back(argbof(a, r, g, b));
        }
    }
    return picture;
}

// Our writers' part of the corpus: every form of the formats we also write.
void writeourcorpus(const std::string &directory) {
    // The assertions return from this lambda only: a failed file is reported by name, and the
    // remaining ones are still written.
    const auto write = [&](const std::string &name, const ByteBuffer &bytes) {
        ASSERT_FALSE(bytes.empty()) << name;
        ASSERT_TRUE(writebytes(directory + "/" + name, bytes)) << name;
    };
    // A width of 37 makes rows end unevenly: 1-bit rows stop five bits into a byte, 4-bit rows
    // stop at half a byte, and a 24-bit BMP row of 111 bytes needs one byte of padding.
    const PictureSource truecolour = testpicture(37, 29), alpha = testpicture(37, 29, 0, true);
    // The colour counts follow the depths they are stored at: 2 for one bit, 16 for four bits and
    // 200 for eight.
    const PictureSource two = testpicture(37, 29, 2), sixteen = testpicture(37, 29, 16), many = testpicture(37, 29, 200);
    for (bool topdown : {false, true}) {
        // The suffix keeps both row orders in the corpus side by side, and the twins test relies
        // on these names to pair them.
        const std::string order = topdown ? "-top" : "-bottom";
        write("ours1" + order + ".bmp", encodebmp(two, {1, topdown, false, false}));
        write("ours4" + order + ".bmp", encodebmp(sixteen, {4, topdown, false, false}));
        write("ours8" + order + ".bmp", encodebmp(many, {8, topdown, false, false}));
        write("ours16" + order + ".bmp", encodebmp(truecolour, {16, topdown, false, false}));
        write("ours16-565" + order + ".bmp", encodebmp(truecolour, {16, topdown, false, true}));
        write("ours24" + order + ".bmp", encodebmp(truecolour, {24, topdown, false, false}));
        write("ours32" + order + ".bmp", encodebmp(truecolour, {32, topdown, false, false}));
        write("ours32-fields" + order + ".bmp", encodebmp(truecolour, {32, topdown, false, true}));
        // The first number is the TGA image type: 1 is colour-mapped, 2 true colour and 3 grey,
        // and adding 8 gives the run-length form of each, hence 9, 10 and 11 below.
        write("ours-mapped" + order + ".tga", encodetga(many, {1, 8, topdown}));
        write("ours-rgb16" + order + ".tga", encodetga(truecolour, {2, 16, topdown}));
        write("ours-rgb24" + order + ".tga", encodetga(truecolour, {2, 24, topdown}));
        write("ours-rgba32" + order + ".tga", encodetga(alpha, {2, 32, topdown}));
        write("ours-grey" + order + ".tga", encodetga(truecolour, {3, 8, topdown}));
        write("ours-mapped-rle" + order + ".tga", encodetga(sixteen, {9, 8, topdown}));
        write("ours-rgb-rle" + order + ".tga", encodetga(sixteen, {10, 24, topdown}));
        write("ours-rgba-rle" + order + ".tga", encodetga(alpha, {10, 32, topdown}));
        write("ours-grey-rle" + order + ".tga", encodetga(sixteen, {11, 8, topdown}));
    }
    write("ours-os2-8.bmp", encodebmp(many, {8, false, true, false}));
    write("ours-os2-24.bmp", encodebmp(truecolour, {24, false, true, false}));
    write("ours-flat-grey.jpg", encodejpegflat(truecolour, false));
    write("ours-flat-colour.jpg", encodejpegflat(truecolour, true));
    write("ours-flat-restart.jpg", encodejpegflat(truecolour, true, 2));
    write("ours-1plane.pcx", encodepcx(many, 1));
    write("ours-3planes.pcx", encodepcx(truecolour, 3));
    IndexedPicture indexed;
    // The picture has at most 200 colours, so 256 palette entries are enough. A failure here
    // leaves the function before any GIF is written.
    ASSERT_TRUE(palettise(many, 256, indexed));
    write("ours-global.gif", encodegif(indexed, {}));
    // The options are, in order, the screen's width and height, the image's left and top, whether
    // the palette is local, the transparent index (-1 for none), the background index and
    // interlacing.
    write("ours-local.gif", encodegif(indexed, {0, 0, 0, 0, true, -1, 0, false}));
    write("ours-transparent.gif", encodegif(indexed, {0, 0, 0, 0, false, 3, 0, false}));
    write("ours-interlaced.gif", encodegif(indexed, {0, 0, 0, 0, true, -1, 0, true}));
    IndexedPicture big;
    ASSERT_TRUE(palettise(testpicture(300, 200, 256), 256, big));  // long enough for the code table to fill and clear
    write("ours-large.gif", encodegif(big, {}));
}

// Names are relative to the directory and keep their own extension, so adding ".rgba" or ".magick"
// to one gives the path of its reference pixels.
struct Corpus {
    std::string directory;
    std::vector<std::string> pictures;  // files with Pillow's pixels beside them
};

// The static is built on the first call and shared by all tests of the run, so tests must not
// change the files in the directory.
const Corpus &corpus() {
    static const Corpus made = [] {
        Corpus c;
        c.directory = makescratchdirectory("pictures");
        writeourcorpus(c.directory);
        const std::vector<uint8_t> program = readfilebytes(std::string(TORVEX_SOURCE_DIR) + "/tests/pictures/picturecorpus.py");
        // If Python fails, the list stays empty, which the count check in the first test reports.
        if (!runpython(c.directory, std::string(program.begin(), program.end()))) return c;
        DIR *listing = opendir(c.directory.c_str());
        while (dirent *entry = readdir(listing)) {
            const std::string name = entry->d_name;
            // "rgba.png.rgba" is listed as "rgba.png". A picture without such a companion never
            // enters the list and is not compared.
            if (name.size() > 5 && name.substr(name.size() - 5) == ".rgba") c.pictures.push_back(name.substr(0, name.size() - 5));
        }
        closedir(listing);
        // readdir() promises no order, so sorting keeps the order of the tests' output the same
        // from run to run.
        std::sort(c.pictures.begin(), c.pictures.end());
        return c;
    }();
    return made;
}

// The result is 0 for a decoded picture and -1 for a refused one.
struct Decoded {
    int result;
    int32_t width, height;
    std::vector<uint32_t> pixels;  // as 0xAARRGGBB
};

// The decoder's buffer holds blue, green, red, alpha in that order: bytes 10 20 30 FF in hex
// become 0xFF302010.
std::vector<uint32_t> pixelsof(const std::vector<uint8_t> &bytes) {
    std::vector<uint32_t> pixels(bytes.size() / 4);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = argbof(bytes[i * 4 + 3], bytes[i * 4 + 2], bytes[i * 4 + 1], bytes[i * 4]);
    return pixels;
}

// Decodes into a buffer of the picture's own size, first filled with opaque black.
Decoded decodefile(const std::string &path) {
    const std::vector<uint8_t> file = readfilebytes(path);
    Decoded d{};
    picturesize(file.data(), file.size(), &d.width, &d.height);
    // A size of zero means the header was not accepted. That counts as a refusal, and
    // decodepicture() is not called.
    if (d.width <= 0 || d.height <= 0) return {-1, 0, 0, {}};
    std::vector<uint8_t> buffer(static_cast<size_t>(d.width) * d.height * 4, 0);
    // Three-plane PCX files write colour only, so their alpha must already be 255 here to equal
    // Pillow's opaque pixels.
    for (size_t i = 3; i < buffer.size(); i += 4) buffer[i] = 255;
    // The clip is exactly the picture and the offset is zero, so nothing is cut off.
    d.result = decodepicture(file.data(), file.size(), buffer.data(), d.width * 4, d.width, d.height, 0, 0);
    d.pixels = pixelsof(buffer);
    return d;
}

// Pillow's view of a corpus file: its size and pixels.
Decoded oracle(const std::string &name) {
    const std::vector<uint8_t> bytes = readfilebytes(corpus().directory + "/" + name + ".rgba");
    Decoded d{0, 0, 0, {}};
    // Without the two 32-bit sizes at the front there is nothing to compare, and the caller gets a
    // 0 by 0 picture that fails its size checks.
    if (bytes.size() < 8) return d;
    std::memcpy(&d.width, bytes.data(), 4);
    std::memcpy(&d.height, bytes.data() + 4, 4);
    // After the sizes, Pillow's bytes run red, green, blue, alpha, so red and blue sit at other
    // indices than in pixelsof().
    std::vector<uint8_t> rgba(bytes.begin() + 8, bytes.end());
    d.pixels.resize(rgba.size() / 4);
    for (size_t i = 0; i < d.pixels.size(); i++)
        d.pixels[i] = argbof(rgba[i * 4 + 3], rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
    return d;
}

// JPEG decoding is lossy and is held to a tolerance, so the exact tests use this to leave such
// files out. The length test keeps the subtraction from wrapping on short names.
bool isjpeg(const std::string &name) { return name.size() > 4 && name.substr(name.size() - 4) == ".jpg"; }

// Returns the largest difference in any of the four bytes, alpha included: 0xFF102030 against
// 0xFF132030 gives 3. The casts to int come before the subtraction because unsigned values would
// wrap below zero.
int channeldifference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
        if (d > most) most = d;
    }
    return most;
}

TEST(PictureDecoders, LosslessFormatsMatchPillowPixelForPixel) {
    // An empty corpus would let the loop pass without comparing anything.
    ASSERT_GT(corpus().pictures.size(), 80u);
    for (const std::string &name : corpus().pictures) {
        // The 16-bit PNG is one we refuse, and the grey one has a transparency key that Pillow
        // reads differently; both are checked in later tests.
        if (isjpeg(name) || name == "png-16bit.png" || name == "trns-grey4.png") continue;
        const Decoded ours = decodefile(corpus().directory + "/" + name);
        const Decoded theirs = oracle(name);
        ASSERT_EQ(ours.result, 0) << name;
        // The sizes must agree before the pixel loop, which uses our index on Pillow's pixels.
        ASSERT_EQ(ours.width, theirs.width) << name;
        ASSERT_EQ(ours.height, theirs.height) << name;
        size_t mismatches = 0, first = 0;
        // The counter is raised only for a differing pixel, and only the first of them sets the
        // index. With a width of 37, index 80 is reported as 6,2.
        for (size_t i = 0; i < ours.pixels.size(); i++)
            if (ours.pixels[i] != theirs.pixels[i] && mismatches++ == 0) first = i;
        EXPECT_EQ(mismatches, 0u) << name << ": first at " << first % ours.width << "," << first / ours.width
                                  << std::hex << " ours " << ours.pixels[first] << " Pillow's " << theirs.pixels[first];
    }
}

TEST(PictureDecoders, JpegStaysWithinThreeOfLibjpeg) {
    int jpegs = 0;
    for (const std::string &name : corpus().pictures) {
        if (!isjpeg(name)) continue;
        const Decoded ours = decodefile(corpus().directory + "/" + name);
        // Progressive JPEG must be refused, and the file is left out of the count at the end.
        if (name == "photo-progressive.jpg") {
            EXPECT_EQ(ours.result, -1);
            continue;
        }
        const Decoded theirs = oracle(name);
        ASSERT_EQ(ours.result, 0) << name;
        ASSERT_EQ(ours.pixels.size(), theirs.pixels.size()) << name;
        int most = 0;
        for (size_t i = 0; i < ours.pixels.size(); i++) most = std::max(most, channeldifference(ours.pixels[i], theirs.pixels[i]));
        EXPECT_LE(most, 3) << name;
        std::printf("%s: at most %d from libjpeg\n", name.c_str(), most);
        jpegs++;
    }
    // The exact count catches a JPEG that drops out of the corpus, and it has to change whenever
    // one is added or removed.
    EXPECT_EQ(jpegs, 16);
}

TEST(PictureDecoders, InterlacedAndTopDownTwinsDecodeAlike) {
    const char *twins[][2] = {{"grey2.png", "grey2-i.png"}, {"palette4.png", "palette4-i.png"}, {"rgba.png", "rgba-i.png"},
                              {"ours24-bottom.bmp", "ours24-top.bmp"}, {"ours-rgb-rle-bottom.tga", "ours-rgb-rle-top.tga"}};
    for (const auto &twin : twins) {
        // The files of a pair hold the same picture in a different row order, so the decoded
        // pixels must be equal with no outside reference.
        const Decoded a = decodefile(corpus().directory + "/" + twin[0]), b = decodefile(corpus().directory + "/" + twin[1]);
        EXPECT_EQ(a.result, 0);
        EXPECT_TRUE(a.pixels == b.pixels) << twin[0];
    }
    EXPECT_EQ(decodefile(corpus().directory + "/png-16bit.png").result, -1);
}

// Every picture decoded at an offset into a clip inside a larger buffer: the clip holds Pillow's
// pixels moved by the offset, and nothing outside the clip is written.
TEST(PictureDecoders, OffsetsAndClipsPlaceAndCutEveryFormat) {
    constexpr int BUFFERWIDTH = 50, BUFFERHEIGHT = 40, CLIPWIDTH = 30, CLIPHEIGHT = 20;
    // The offsets cut different sides. For a 37 by 29 picture, -10,0 shows columns 10 to 36 and
    // rows 0 to 19; 5,-3 shows columns 0 to 24 and rows 3 to 22; 12,9 shows columns 0 to 17 and
    // rows 0 to 10.
    const int offsets[][2] = {{-10, 0}, {5, -3}, {12, 9}};
    for (const std::string &name : corpus().pictures) {
        if (isjpeg(name) || name == "png-16bit.png" || name == "trns-grey4.png") continue;
        const std::vector<uint8_t> file = readfilebytes(corpus().directory + "/" + name);
        const Decoded theirs = oracle(name);
        for (const auto &offset : offsets) {
            std::vector<uint32_t> buffer(BUFFERWIDTH * BUFFERHEIGHT, SENTINEL);
            // The stride covers 50 pixels while the clip is 30 wide, so a row that runs past the
            // clip lands on filler pixels and is noticed. On a little-endian machine the bytes
            // read back directly as 0xAARRGGBB.
            ASSERT_EQ(decodepicture(file.data(), file.size(), reinterpret_cast<uint8_t *>(buffer.data()), BUFFERWIDTH * 4,
                                    CLIPWIDTH, CLIPHEIGHT, offset[0], offset[1]),
                      0);
            int wrong = 0;
            for (int y = 0; y < BUFFERHEIGHT; y++) {
                for (int x = 0; x < BUFFERWIDTH; x++) {
                    // Undoing the offset gives the picture pixel that belongs at this buffer
                    // position; a negative or too large value lies outside the picture.
                    const int px = x - offset[0], py = y - offset[1];
                    const bool inside = x < CLIPWIDTH && y < CLIPHEIGHT && px >= 0 && py >= 0 && px < theirs.width &&
                                        py < theirs.height;
                    uint32_t expected = inside ? theirs.pixels[py * theirs.width + px] : SENTINEL;
                    uint32_t got = buffer[y * BUFFERWIDTH + x];
                    // Three planes set colour only; the alpha byte keeps what the buffer held.
                    if (inside && name.substr(name.size() - 4) == ".pcx" && file[65] == 3) {
                        expected &= 0x00FFFFFF;
                        got &= 0x00FFFFFF;
                    }
                    // Counting gives one message per file and offset instead of up to 2000.
                    wrong += got != expected;
                }
            }
            EXPECT_EQ(wrong, 0) << name << " at " << offset[0] << "," << offset[1];
        }
    }
}

TEST(PictureDecoders, SizesComeFromTheHeaders) {
    for (const std::string &name : corpus().pictures) {
        const std::vector<uint8_t> file = readfilebytes(corpus().directory + "/" + name);
        // Starting from -1 shows that picturesize() really stored a value, even where the right
        // answer is 0.
        int32_t width = -1, height = -1;
        picturesize(file.data(), file.size(), &width, &height);
        const Decoded theirs = oracle(name);
        EXPECT_EQ(width, theirs.width) << name;
        EXPECT_EQ(height, theirs.height) << name;
    }
    // The signature is complete but the file ends before the width, so both sizes must come back
    // as 0.
    const uint8_t shortfile[10] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
    int32_t width = -1, height = -1;
    picturesize(shortfile, sizeof shortfile, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// ImageMagick as a second oracle. The two disagree on widening 5-bit channels (ImageMagick
// repeats the top bits, Pillow and we scale by 255/31), so 16-bit pixels are left to Pillow; on a
// low-depth grey key Pillow compares the widened level, ImageMagick and we the raw sample, as
// the PNG standard says.
TEST(PictureDecoders, LosslessFormatsMatchImageMagickToo) {
    int compared = 0;
    for (const std::string &name : corpus().pictures) {
        const std::vector<uint8_t> rgba = readfilebytes(corpus().directory + "/" + name + ".magick");
        // The filter goes by the name alone, so it drops "ours16-top.bmp" and "ours-rgb16-top.tga"
        // as well as the 16-bit PNG.
        if (rgba.empty() || name.find("16") != std::string::npos) continue;
        const Decoded ours = decodefile(corpus().directory + "/" + name);
        // These reference files have no size in front, so the byte count is the only check on the
        // dimensions.
        ASSERT_EQ(rgba.size(), ours.pixels.size() * 4) << name;
        size_t mismatches = 0;
        for (size_t i = 0; i < ours.pixels.size(); i++)
            mismatches += ours.pixels[i] != argbof(rgba[i * 4 + 3], rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
        EXPECT_EQ(mismatches, 0u) << name;
        compared++;
    }
    // Files without ImageMagick's pixels are passed over silently above, so this minimum makes
    // sure that enough were compared.
    EXPECT_GE(compared, 70);
    const Decoded grey4 = decodefile(corpus().directory + "/trns-grey4.png");
    int keyed = 0;
    // Level 5 widens to 5 * 17 = 85, or 0x55. A keyed pixel keeps that colour and only its alpha
    // becomes 0.
    for (uint32_t pixel : grey4.pixels) keyed += pixel == 0x00555555u;  // level 5 of 16 is the key
    EXPECT_GT(keyed, 0);
}

TEST(PictureDecoders, GifBackgroundSurroundsASmallerImage) {
    IndexedPicture image;
    // Five colours make sure that palette entry 4, used as the background below, exists.
    ASSERT_TRUE(palettise(testpicture(6, 4, 5), 256, image));
    for (bool global : {true, false}) {
        // A 6 by 4 image sits at 3,2 on a 10 by 8 screen, so it covers columns 3 to 8 and rows 2
        // to 5.
        const ByteBuffer gif = encodegif(image, {10, 8, 3, 2, !global, -1, 4, false});
        std::vector<uint32_t> buffer(10 * 8, SENTINEL);
        ASSERT_EQ(decodepicture(gif.data(), gif.size(), reinterpret_cast<uint8_t *>(buffer.data()), 40, 10, 8, 0, 0), 0);
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 10; x++) {
                const bool inimage = x >= 3 && x < 9 && y >= 2 && y < 6;
                // The background index refers to the global palette. With only a local one there
                // is no such colour, and the surroundings must be written as 0 rather than left as
                // they were. At x = 5, y = 3 the image index is 1 * 6 + 2 = 8.
                const uint32_t expected = inimage ? image.palette[image.indices[(y - 2) * 6 + x - 3]]
                                                  : global ? image.palette[4] : 0u;
                EXPECT_EQ(buffer[y * 10 + x], expected) << x << "," << y << (global ? " global" : " local");
            }
        }
    }
}

TEST(PictureDecoders, CelPicturesWidenSixBitColours) {
    const PictureSource source = testpicture(9, 7, 40);
    const ByteBuffer cel = encodecel(source);
    std::vector<uint32_t> buffer(9 * 7, SENTINEL);
    int32_t width, height;
    picturesize(cel.data(), cel.size(), &width, &height);
    EXPECT_EQ(width, 9);
    EXPECT_EQ(height, 7);
    ASSERT_EQ(decodepicture(cel.data(), cel.size(), reinterpret_cast<uint8_t *>(buffer.data()), 36, 9, 7, 0, 0), 0);
    // Six-bit channels are widened by a shift, so the low two bits come back as 0: a red of 97
    // returns as 96, and the highest level is 252, not 255.
    for (size_t i = 0; i < buffer.size(); i++) EXPECT_EQ(buffer[i], source.argb[i] & 0xFFFCFCFC) << i;
}

// Headers that claim more than the decoders take are refused before anything is allocated; a
// damaged or cut file never reads or writes out of bounds (the sanitizer build checks that).
TEST(PictureDecoders, OversizedAndDamagedPicturesAreRefusedSafely) {
    const PictureSource small = testpicture(4, 4, 4);
    IndexedPicture indexed;
    ASSERT_TRUE(palettise(small, 256, indexed));
    struct Case {
        const char *what;
        ByteBuffer file;
        size_t at;  // where the 16-bit width (or 32-bit for PNG) is patched to a huge value
        // The number of bytes in the file's width field, not a width in pixels.
        int width;
    };
    std::vector<Case> cases = {
        {"bmp", encodebmp(small, {24, false, false, false}), 18, 4},
        {"tga", encodetga(small, {2, 24, false}), 12, 2},
        {"gif", encodegif(indexed, {}), 6, 2},
        {"pcx", encodepcx(small, 1), 8, 2},
    };
    uint32_t pixel[16];
    for (Case &c : cases) {
        // Low byte first, 0x01 and 0x41 make 0x4101, which is 16641.
        c.file[c.at] = 0x01;  // 16385 and more
        c.file[c.at + 1] = 0x41;
        // BMP widths take four bytes, and the upper two are cleared so that the value is 16641
        // here too.
        if (c.width == 4) c.file[c.at + 2] = c.file[c.at + 3] = 0;
        EXPECT_EQ(decodepicture(c.file.data(), c.file.size(), reinterpret_cast<uint8_t *>(pixel), 16, 4, 4, 0, 0), -1)
            << c.what;
    }
    for (const std::string &name : {std::string("rgba-i.png"), std::string("photo-q75-420.jpg"), std::string("ours-large.gif"),
                                    std::string("ours-rgba-rle-bottom.tga"), std::string("ours-1plane.pcx"),
                                    std::string("ours4-top.bmp")}) {
        std::vector<uint8_t> file = readfilebytes(corpus().directory + "/" + name);
        ASSERT_FALSE(file.empty()) << name;
        std::vector<uint32_t> buffer(40 * 40);
        // The steps grow with the length: every length up to 8 is tried, then 10, 12 and 14, so
        // cuts are densest in the headers. Results are ignored because a cut file may be refused
        // or not; what counts is that memory stays intact.
        for (size_t length = 0; length < file.size(); length += 1 + length / 8)
            decodepicture(file.data(), length, reinterpret_cast<uint8_t *>(buffer.data()), 160, 40, 40, 0, 0);
        // Starting at byte 20 leaves the leading signature alone, so the damage gets past the
        // format check.
        for (size_t i = 20; i < file.size(); i += 29) {
            std::vector<uint8_t> damaged = file;
            damaged[i] ^= 0x55;
            // The offset sends damaged data through the clipping code as well.
            decodepicture(damaged.data(), damaged.size(), reinterpret_cast<uint8_t *>(buffer.data()), 160, 40, 40, -3, 2);
        }
    }
}

}  // namespace
