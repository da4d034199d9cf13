// An 8-bit frame in memory for the classic renderer's tests.
#include "tests/support/renderharness.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pictures/crc32.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/spans.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tests/support/colourfiles.h"
#include "tools/builder/pngwriter.h"
#include "world/palette.h"
#include "world/tables.h"
#include "world/tiles.h"

// Gives the classic renderer's tests a fixed world to draw in: the constructor fills the shared
// tables and points the frame globals at the harness's own buffer, and settile and setbricktile
// add tiles through residenttile. After drawing, checksum and save read the visible part of the
// rows. These settings are globals, so a second harness alive at the same time would take them
// over. The destructor clears the frame and tile pointers, since the memory behind them goes with
// the harness.
std::vector<uint8_t> harnesspalette() {
    // 32 hues spread around the colour circle, each in 8 brightness steps.
    std::vector<uint8_t> palette(768);
    for (int c = 0; c < 256; c++) {
        // Colour 15 has hue 1 and level 8, so sector 1 and rise 12, which gives (51, 63, 0);
        // colour 8, the same hue at level 1, gives (6, 7, 0).
        const int hue = c >> 3, level = (c & 7) + 1;
        const int sector = hue % 6, rise = (hue * 63 / 5) % 64;
        int r = 0, g = 0, b = 0;
        switch (sector) {
            case 0: r = 63; g = rise; break;
            case 1: g = 63; r = 63 - rise; break;
            case 2: g = 63; b = rise; break;
            case 3: b = 63; g = 63 - rise; break;
            case 4: b = 63; r = rise; break;
            default: r = 63; b = 63 - rise; break;
        }
        if (hue >= 24) r = g = b = 63;  // the last hues are greys
        palette[3 * c] = static_cast<uint8_t>(r * level / 8);
        palette[3 * c + 1] = static_cast<uint8_t>(g * level / 8);
        palette[3 * c + 2] = static_cast<uint8_t>(b * level / 8);
    }
    return palette;
}

RenderHarness::RenderHarness(int w, int h, int p) : width(w), height(h), pitch(p), frame(p * h + p, 0) {
    const std::vector<uint8_t> tablesfile = testtablesfile();
    decodetablesfile(tablesfile.data(), static_cast<int64_t>(tablesfile.size()));
    buildsqrttables();
    buildreciprocaltable();

    // Tables left by an earlier test are released before the pointers to them are overwritten
    // below.
    freecolourtables();
    const std::vector<uint8_t> palette = harnesspalette();
    std::memcpy(basepalette, palette.data(), palette.size());
    shadecount = HARNESSSHADES;
    lookuptables[0] = static_cast<uint8_t*>(std::malloc(256 * HARNESSSHADES));
    lookupfromheap[0] = true;
    for (int s = 0; s < HARNESSSHADES; s++) {
        for (int c = 0; c < 256; c++) {
            // The clamp at 0 keeps a dark shade from borrowing out of the hue bits. Colour 47 (hue
            // 5, brightness 7) at shade 13 loses 3 steps and becomes 44; at shade 31 it becomes
            // 40.
            const int level = (c & 7) - (s >> 2);
            lookuptables[0][s * 256 + c] = static_cast<uint8_t>((c & ~7) | (level < 0 ? 0 : level));
        }
    }
    blendtable = static_cast<uint8_t*>(std::malloc(65536));
    blendfromheap = true;
    for (int a = 0; a < 256; a++) {
        // A blend keeps the hue of a and averages the two brightnesses, so the order matters: a =
        // 47 with b = 10 gives 44, the other way round 12.
        for (int b = 0; b < 256; b++) blendtable[a * 256 + b] = static_cast<uint8_t>((a & ~7) | (((a & 7) + (b & 7)) >> 1));
    }
    settranslucencytable(blendtable);
    setflatspanshade(lookuptables[0]);

    // Only the tiles a test sets exist, whatever earlier tests loaded.
    std::memset(tilewidth, 0, sizeof tilewidth);
    std::memset(tileheight, 0, sizeof tileheight);
    std::memset(tileattrib, 0, sizeof tileattrib);
    std::memset(tilepixels, 0, sizeof tilepixels);

    // The global points into the vector, so frame must not be resized while the harness lives. The
    // vector holds one row more than framebytes counts.
    framebase = frame.data();
    framepitch = pitch;
    framebytes = pitch * h;
    setscreensize(w, h);
    gamemodeset = true;
    rendermode = 0;
}

RenderHarness::~RenderHarness() {
    for (int tile : tilenumbers) {
        tilepixels[tile] = nullptr;
        tilewidth[tile] = tileheight[tile] = 0;
    }
    freecolourtables();
    framebase = nullptr;
    gamemodeset = false;
}

std::vector<uint8_t>& RenderHarness::residenttile(int tile, int w, int h) {
    // When tiles grows, the inner vectors are moved and keep their buffers, so the addresses in
    // tilepixels stay good. The returned reference does not survive the next call, so callers fill
    // the texels at once.
    std::vector<uint8_t>& pixels = tiles.emplace_back(static_cast<size_t>(w) * h);
    tilewidth[tile] = static_cast<int16_t>(w);
    tileheight[tile] = static_cast<int16_t>(h);
    tileattrib[tile] = 0;
    tilesizebits[tile] = sizebitsof(w, h);
    tilepixels[tile] = pixels.data();
    tilelock[tile] = 255;
    tilenumbers.push_back(tile);
    return pixels;
}

void RenderHarness::settile(int tile, int w, int h, uint8_t (*pattern)(int x, int y)) {
    std::vector<uint8_t>& pixels = residenttile(tile, w, h);
    for (int x = 0; x < w; x++) {
        for (int y = 0; y < h; y++) pixels[x * h + y] = pattern(x, y);
    }
}

void RenderHarness::setbricktile(int tile, int w, int h, int hue) {
    std::vector<uint8_t>& pixels = residenttile(tile, w, h);
    for (int x = 0; x < w; x++) {
        for (int y = 0; y < h; y++) {
            // Bricks are 32 x 16 with mortar in their last row and column. Odd courses are shifted
            // by half a brick, so their upright joints fall at x = 15, 47 and so on instead of 31,
            // 63.
            const bool mortar = y % 16 == 15 || (x + (y / 16 % 2) * 16) % 32 == 31;
            uint8_t colour = static_cast<uint8_t>(hue * 8 + (mortar ? 2 : 7));
            // The marker in the corner at (0, 0) shows which way round the tile is drawn. The
            // modulo keeps its hue below the greys, which start at 24: hue 20 gets a marker of hue
            // 8.
            if (x < 8 && y < 8) colour = static_cast<uint8_t>(((hue + 12) % 24) * 8 + 7);
            pixels[x * h + y] = colour;
        }
    }
}

uint32_t RenderHarness::checksum() const {
    uint32_t crc = 0;
    // The CRC is carried from row to row over width bytes, so padding up to the pitch does not
    // count.
    for (int y = 0; y < height; y++) crc = crc32(frame.data() + y * pitch, width, crc);
    return crc;
}

std::string RenderHarness::save(const std::string& name, int zoom) const {
    const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
    std::filesystem::create_directories(directory);
    const int w = width * zoom, h = height * zoom;
    std::vector<uint8_t> visible(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) visible[y * w + x] = frame[(y / zoom) * pitch + x / zoom];
    }
    const std::string path = directory + "/" + name + ".png";
    const std::vector<uint8_t> palette = harnesspalette();
    writepngpalette(path, w, h, visible.data(), palette.data());
    return path;
}
