// Builds the palette and table files of the tests.
#include "tests/support/colourfiles.h"

#include "tests/support/groupwriter.h"
#include "world/paletteformat.h"
#include "world/tablesformat.h"

#include <unistd.h>

#include <climits>
#include <cmath>

// Makes the colour and math data of the tests from formulas, so that expected bytes can be worked
// out by hand. testpalettefile encodes the palette, shade and blend tables together, and
// testtablesfile does so for the sines, arctangents and fonts. WorkingDirectory provides the place
// where such files are written and then found by bare name.
std::vector<uint8_t> testpalette() {
    std::vector<uint8_t> palette(PALETTEBYTES);
    for (int i = 0; i < 256; i++) {
        const int source = i >= 250 ? i - 240 : i;
        // The steps bring each channel to at most 63 (7 × 9 and 3 × 21). Colour 10 has low bits 2
        // and middle bits 1, giving (18, 9, 0), and so does colour 250.
        palette[3 * i] = static_cast<uint8_t>((source & 7) * 9);
        palette[3 * i + 1] = static_cast<uint8_t>(((source >> 3) & 7) * 9);
        palette[3 * i + 2] = static_cast<uint8_t>(((source >> 6) & 3) * 21);
    }
    return palette;
}

std::vector<uint8_t> testlookup(int shadecount) {
    std::vector<uint8_t> lookup(static_cast<size_t>(256 * shadecount));
    // The cast to a byte does the wrapping: colour 250 at shade 10 gives 4.
    for (int s = 0; s < shadecount; s++)
        for (int c = 0; c < 256; c++) lookup[s * 256 + c] = static_cast<uint8_t>(c + s);
    return lookup;
}

std::vector<uint8_t> testblend() {
    std::vector<uint8_t> blend(BLENDTABLEBYTES);
    // Halves round down, so 3 with 4 gives 3 in either order.
    for (int a = 0; a < 256; a++)
        for (int b = 0; b < 256; b++) blend[a * 256 + b] = static_cast<uint8_t>((a + b) / 2);
    return blend;
}

std::vector<uint8_t> testpalettefile(int shadecount) {
    return encodepalettefile(testpalette().data(), static_cast<int16_t>(shadecount),
                             testlookup(shadecount).data(), testblend().data());
}

std::vector<uint8_t> testtablesfile() {
    const double pi = std::acos(-1.0);
    int16_t sine[SINEENTRIES];
    // 2048 steps make a full turn, so index 512 is a quarter turn and gives 16384.
    for (int i = 0; i < SINEENTRIES; i++)
        sine[i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2 * pi * i / 2048)));
    int16_t arctan[ARCTANFILEENTRIES];
    // Half a turn is 65536 here: index 480 is atan(-1), a quarter of that below zero, or -16384.
    for (int i = 0; i < ARCTANFILEENTRIES; i++)
        arctan[i] = static_cast<int16_t>(std::lround(std::atan((i - 640) / 160.0) * 65536 / pi));
    uint8_t large[FONTBYTES], small[FONTBYTES];
    for (int i = 0; i < FONTBYTES; i++) {
        large[i] = static_cast<uint8_t>(i % 251);
        small[i] = static_cast<uint8_t>(255 - i % 251);
    }
    return encodetablesfile(sine, arctan, large, small);
}

WorkingDirectory::WorkingDirectory(const std::string& stem) : directory(freshtestdirectory(stem)) {
    char current[PATH_MAX];
    if (getcwd(current, sizeof current) != nullptr) previous = current;
    // An empty path() tells the test that the directory could not be entered.
    if (chdir(directory.c_str()) != 0) directory.clear();
}

// Only the working directory is put back; the test's files stay on disk.
WorkingDirectory::~WorkingDirectory() {
    if (!previous.empty() && chdir(previous.c_str()) != 0) previous.clear();
}

bool WorkingDirectory::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return writebytes(directory + "/" + name, bytes);
}
