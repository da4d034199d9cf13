// Contact sheet layout and drawing into an RGB picture.
#include "tools/makedata/contactsheet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/builder/pngwriter.h"
#include "tools/makedata/palettedesign.h"

namespace {

// Lays out tiles, shade levels, voxel models, fonts and waves as pictures in memory and writes
// each one as a PNG. Most sheets start from a dark grey Picture, plot into it through its clipping
// set, and return the result of writepngrgb; the shade sheet writes palette indices together with
// the palette instead. Palette components run from 0 to 63 and are stretched to 0..255 as they are
// plotted.
constexpr int CELLWIDTH = 140;
constexpr int CELLHEIGHT = 156;
constexpr int PICTURESIZE = 128;
constexpr int COLUMNS = 10;
constexpr int LARGESTENLARGEMENT = 4;

// Rows run left to right with three bytes a pixel, unlike Canvas, which stores columns. The rgb
// vector must be sized to width × height × 3 before the first set, which checks coordinates
// against width and height only.
struct Picture {
    int width, height;
    std::vector<uint8_t> rgb;
    void set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
};

// A glyph is eight bytes, one per row, with the top bit leftmost. Only set bits are plotted, so
// the background shows through; the mask with 127 keeps the index within 128 glyphs.
void text(Picture& picture, const uint8_t* font, int x, int y, const char* string, uint8_t r, uint8_t g, uint8_t b) {
    for (; *string; string++, x += 8)
        for (int row = 0; row < 8; row++)
            for (int column = 0; column < 8; column++)
                if (font[(static_cast<uint8_t>(*string) & 127) * 8 + row] & (0x80 >> column))
                    picture.set(x + column, y + row, r, g, b);
}

}  // namespace

bool writecontactsheet(const std::string& path, const TileSet& tiles, const uint8_t* palette,
                       const uint8_t* largefont) {
    // Rounds up so that a partly filled last row gets its space: 21 tiles take 3 rows.
    const int rows = (static_cast<int>(tiles.size()) + COLUMNS - 1) / COLUMNS;
    Picture picture{CELLWIDTH * COLUMNS, CELLHEIGHT * rows, {}};
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 24);
    // Cells are filled by position in the set, not by tile number, so gaps in the numbering leave
    // no holes in the sheet.
    int index = 0;
    for (const auto& [number, tile] : tiles) {
        const int cellx = (index % COLUMNS) * CELLWIDTH, celly = (index / COLUMNS) * CELLHEIGHT;
        index++;
        const Canvas& canvas = tile.canvas;
        const int longest = std::max(canvas.width, canvas.height);
        // Enlarge by a whole factor, or shrink by one, so every texel keeps a square footprint.
        const int enlarge = std::clamp(PICTURESIZE / longest, 1, LARGESTENLARGEMENT);
        // One of the two factors is 1 for any size. A longest side of 64 is doubled to 128, 16
        // stops at the fourfold limit and shows as 64, and 200 is shrunk by 2 to 100.
        const int shrink = (longest + PICTURESIZE - 1) / PICTURESIZE;
        const int shownwidth = canvas.width * enlarge / shrink, shownheight = canvas.height * enlarge / shrink;
        const int left = cellx + (CELLWIDTH - shownwidth) / 2, top = celly + 4 + (PICTURESIZE - shownheight) / 2;
        for (int x = 0; x < shownwidth; x++)
            for (int y = 0; y < shownheight; y++) {
                // Maps a shown pixel back to its texel: enlarged twice, columns 0 and 1 both read
                // texel 0; shrunk by 2, column 3 reads texel 6 and the texels between are skipped.
                const uint8_t colour = canvas.get(x * shrink / enlarge, y * shrink / enlarge);
                if (colour == TRANSPARENT) {
                    // The squares are measured in shown pixels, so they stay 8 wide whatever the
                    // tile's scale.
                    const uint8_t checker = ((x / 8 + y / 8) & 1) ? 96 : 64;
                    picture.set(left + x, top + y, checker, checker, checker);
                    continue;
                }
                const uint8_t* rgb = palette + colour * 3;
                picture.set(left + x, top + y, static_cast<uint8_t>(rgb[0] * 255 / 63),
                            static_cast<uint8_t>(rgb[1] * 255 / 63), static_cast<uint8_t>(rgb[2] * 255 / 63));
            }
        char label[32];
        std::snprintf(label, sizeof label, "%d", number);
        text(picture, largefont, cellx + 4, celly + PICTURESIZE + 8, label, 255, 220, 120);
        std::snprintf(label, sizeof label, "%dx%d", canvas.width, canvas.height);
        text(picture, largefont, cellx + 4, celly + PICTURESIZE + 18, label, 170, 170, 170);
        // The low six bits of the attribute word are the frame count; at zero the third label is
        // left out.
        const int frames = tile.attrib & 63;
        if (frames) {
            std::snprintf(label, sizeof label, "+%d", frames);
            text(picture, largefont, cellx + CELLWIDTH - 28, celly + PICTURESIZE + 8, label, 120, 220, 255);
        }
    }
    return writepngrgb(path, picture.width, picture.height, picture.rgb.data());
}

bool writeshadesheet(const std::string& path, const uint8_t* palette, const uint8_t* lookup, int shadelevels) {
    constexpr int SWATCH = 4;
    const int width = 256 * SWATCH, height = shadelevels * SWATCH;
    std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
    // Each table entry becomes a 4 × 4 swatch: pixel (9, 5) shows colour 2 at shade 1. The indices
    // go out unconverted, because the PNG carries the palette.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            indices[static_cast<size_t>(y) * width + x] = lookup[(y / SWATCH) * 256 + x / SWATCH];
    return writepngpalette(path, width, height, indices.data(), palette);
}

bool writevoxelsheet(const std::string& path, std::span<const VoxelGrid> models, const uint8_t* palette) {
    constexpr int SCALE = 4, GAP = 8;
    int width = GAP, height = 0;
    for (const VoxelGrid& grid : models) {
        // Three views and four gaps per model; this must equal the total that left advances by
        // below, or the last model would be clipped at the right edge.
        width += (grid.xsize + grid.ysize + grid.xsize) * SCALE + 4 * GAP;
        height = std::max(height, std::max(grid.zsize, grid.ysize) * SCALE + 2 * GAP);
    }
    Picture picture{width, height, {}};
    picture.rgb.assign(static_cast<size_t>(width) * height * 3, 24);
    // Takes coordinates in voxels, not pixels, which is why left and top start at GAP / SCALE = 2.
    auto plot = [&](int x, int y, uint8_t colour) {
        const uint8_t* rgb = palette + colour * 3;
        for (int dx = 0; dx < SCALE; dx++)
            for (int dy = 0; dy < SCALE; dy++)
                picture.set(x * SCALE + dx, y * SCALE + dy, static_cast<uint8_t>(rgb[0] * 255 / 63),
                            static_cast<uint8_t>(rgb[1] * 255 / 63), static_cast<uint8_t>(rgb[2] * 255 / 63));
    };
    int left = GAP / SCALE;
    const int top = GAP / SCALE;
    for (const VoxelGrid& grid : models) {
        // Front: the first filled voxel from +y; side: from +x; top: from -z.
        for (int x = 0; x < grid.xsize; x++)
            for (int z = 0; z < grid.zsize; z++)
                for (int y = grid.ysize - 1; y >= 0; y--)
                    if (grid.filled(x, y, z)) {
                        plot(left + x, top + z, grid.get(x, y, z));
                        break;
                    }
        left += grid.xsize + GAP / SCALE;
        for (int y = 0; y < grid.ysize; y++)
            for (int z = 0; z < grid.zsize; z++)
                for (int x = grid.xsize - 1; x >= 0; x--)
                    if (grid.filled(x, y, z)) {
                        plot(left + y, top + z, grid.get(x, y, z));
                        break;
                    }
        left += grid.ysize + GAP / SCALE;
        for (int x = 0; x < grid.xsize; x++)
            for (int y = 0; y < grid.ysize; y++)
                for (int z = 0; z < grid.zsize; z++)
                    if (grid.filled(x, y, z)) {
                        // y is flipped so that the model's front, +y, points up in the view from
                        // above. As z counts downward, searching from z = 0 finds the topmost
                        // voxel.
                        plot(left + x, top + grid.ysize - 1 - y, grid.get(x, y, z));
                        break;
                    }
        left += grid.xsize + 2 * GAP / SCALE;
    }
    return writepngrgb(path, picture.width, picture.height, picture.rgb.data());
}

bool writeshadedtiles(const std::string& path, const TileSet& tiles, std::span<const int> numbers,
                      const uint8_t* palette, const uint8_t* lookup) {
    constexpr int LEVELS[] = {0, 6, 12, 18, 24};
    // 64 texels with a margin of 2 on each side; larger tiles show only their top left 64 × 64
    // part.
    constexpr int CELL = 68;
    const int width = CELL * static_cast<int>(std::size(LEVELS)), height = CELL * static_cast<int>(numbers.size());
    Picture picture{width, height, {}};
    picture.rgb.assign(static_cast<size_t>(width) * height * 3, 24);
    for (size_t row = 0; row < numbers.size(); row++) {
        const auto found = tiles.find(numbers[row]);
        // One unknown tile number gives up the whole sheet before anything is written.
        if (found == tiles.end()) return false;
        const Canvas& canvas = found->second.canvas;
        for (size_t column = 0; column < std::size(LEVELS); column++)
            for (int x = 0; x < std::min(64, canvas.width); x++)
                for (int y = 0; y < std::min(64, canvas.height); y++) {
                    const uint8_t texel = canvas.get(x, y);
                    if (texel == TRANSPARENT) continue;
                    // The shade table turns the texel into another palette index, which then picks
                    // the colour, so lookup must reach at least level 24.
                    const uint8_t* rgb = palette + lookup[LEVELS[column] * 256 + texel] * 3;
                    picture.set(static_cast<int>(column) * CELL + 2 + x, static_cast<int>(row) * CELL + 2 + y,
                                static_cast<uint8_t>(rgb[0] * 255 / 63), static_cast<uint8_t>(rgb[1] * 255 / 63),
                                static_cast<uint8_t>(rgb[2] * 255 / 63));
                }
    }
    return writepngrgb(path, picture.width, picture.height, picture.rgb.data());
}

bool writefontsheet(const std::string& path, const uint8_t* largefont, const uint8_t* smallfont) {
    constexpr int SCALE = 3, PERLINE = 32, FIRST = 32, LAST = 127;
    // LAST is exclusive: 95 characters at 32 per line take 3 lines. The large font fills the upper
    // lines and the small font the same number below.
    constexpr int LINES = (LAST - FIRST + PERLINE - 1) / PERLINE;
    const int width = (PERLINE * 8 + 8) * SCALE, height = (LINES * 10 * 2 + 12) * SCALE;
    Picture picture{width, height, {}};
    picture.rgb.assign(static_cast<size_t>(width) * height * 3, 24);
    auto dot = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        for (int dx = 0; dx < SCALE; dx++)
            for (int dy = 0; dy < SCALE; dy++) picture.set(x * SCALE + dx, y * SCALE + dy, r, g, b);
    };
    for (int character = FIRST; character < LAST; character++) {
        const int column = (character - FIRST) % PERLINE, line = (character - FIRST) / PERLINE;
        for (int row = 0; row < 8; row++) {
            for (int c = 0; c < 8; c++)  // 8 × 8 font: bit 7 − c at column c
                if (largefont[character * 8 + row] & (0x80 >> c)) dot(4 + column * 8 + c, 4 + line * 10 + row, 255, 220, 120);
            // Bit 6 falls one column left of the cell, so column 0 of a line relies on the margin
            // of 4 to stay inside the picture.
            for (int c = 0; c < 4; c++)  // small font: bit 6 − c at column c − 1, 4 columns a cell
                if (smallfont[character * 8 + row] & (0x40 >> c))
                    dot(4 + column * 4 + c - 1, 8 + (LINES + line) * 10 + row, 160, 220, 255);
        }
    }
    return writepngrgb(path, picture.width, picture.height, picture.rgb.data());
}

bool writewavesheet(const std::string& path, std::span<const WaveImage> waves, const uint8_t* largefont) {
    // Each strip is 64 + 12 + 4 = 80 pixels high: the label, the plot and a little space between
    // strips.
    constexpr int STRIPWIDTH = 600, PLOTHEIGHT = 64, LABELHEIGHT = 12, STRIPHEIGHT = PLOTHEIGHT + LABELHEIGHT + 4;
    constexpr int SAMPLESPERCOLUMN = 24;  // 600 columns hold 1.3 s at 11025 Hz
    Picture picture{STRIPWIDTH, STRIPHEIGHT * static_cast<int>(waves.size()), {}};
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 24);
    for (size_t row = 0; row < waves.size(); row++) {
        const WaveImage& wave = waves[row];
        const int top = static_cast<int>(row) * STRIPHEIGHT;
        char label[96];
        std::snprintf(label, sizeof label, "%s  %zu samples  %.2f s%s", wave.name, wave.samples.size(),
                      static_cast<double>(wave.samples.size()) / WAVEBASERATE, wave.looplength != 0 ? "  looped" : "");
        text(picture, largefont, 2, top + 2, label, 230, 230, 230);
        const int plottop = top + LABELHEIGHT + 2, middle = plottop + PLOTHEIGHT / 2;
        for (int x = 0; x < STRIPWIDTH; x++) {
            const size_t first = static_cast<size_t>(x) * SAMPLESPERCOLUMN;
            // The test looks at a column's first sample only, so the shaded span is accurate to 24
            // samples. The sum is taken in 64 bits so that a large start and length cannot
            // overflow.
            const bool inloop = wave.looplength != 0 && static_cast<int64_t>(first) >= wave.loopstart &&
                                static_cast<int64_t>(first) < static_cast<int64_t>(wave.loopstart) + wave.looplength;
            for (int y = plottop; y < plottop + PLOTHEIGHT; y++) picture.set(x, y, 36, inloop ? 60 : 36, 44);
            picture.set(x, middle, 70, 70, 80);
            // Past the end of the wave only background and middle line are drawn. Skipping here
            // also ensures that the scan below sees at least one sample. A wave longer than 600 ×
            // 24 = 14400 samples is cut off, though its label gives the full length.
            if (first >= wave.samples.size()) continue;
            int lowest = 255, highest = 0;
            for (size_t i = first; i < std::min(first + SAMPLESPERCOLUMN, wave.samples.size()); i++) {
                lowest = std::min<int>(lowest, wave.samples[i]);
                highest = std::max<int>(highest, wave.samples[i]);
            }
            // Picture rows grow downward, so the highest sample gives the upper end. With 128 as
            // the centre, 255 lands 30 rows above the middle and 0 lands 31 below, both within the
            // plot.
            const int ylow = middle + (128 - highest) * (PLOTHEIGHT / 2 - 1) / 128;
            const int yhigh = middle + (128 - lowest) * (PLOTHEIGHT / 2 - 1) / 128;
            for (int y = ylow; y <= yhigh; y++) picture.set(x, y, 120, 220, 140);
        }
    }
    return writepngrgb(path, picture.width, picture.height, picture.rgb.data());
}
