// The console's default hooks.
#include "console/osd.h"

#include <cstring>

#include "render/classic/text.h"
#include "world/palette.h"

namespace {

// The negative value means not yet searched. Once found, the index is kept, so a later change of
// the palette does not move it.
int32_t consolecolour = -1;  // brightest palette entry, found at the first draw

// The entry whose red + green + blue is largest, the lowest index on ties.
int16_t textcolour() {
    if (consolecolour < 0) {
        // Starting below zero lets entry 0 win even in an entirely black palette.
        int32_t best = 0, bestsum = -1;
        for (int32_t c = 0; c < 256; c++) {
            const int32_t sum = basepalette[c * 3] + basepalette[c * 3 + 1] + basepalette[c * 3 + 2];
            if (sum > bestsum) {
                bestsum = sum;
                best = c;
            }
        }
        consolecolour = best;
    }
    return static_cast<int16_t>(consolecolour);
}

// Cells are 8 pixels square behind a margin of 4: column 2, row 1 is drawn at 20, 12.
void drawcharacter(int column, int row, char character) {
    const char text[2] = {character, 0};
    printtext8(8 * column + 4, 8 * row + 4, textcolour(), -1, text, 0);
}

void drawtext(int column, int row, const char *text, int length) {
    char line[1024];
    // At most 1023 characters are copied, which leaves a byte for the terminator; a negative
    // length draws an empty text.
    const int count = length < 0 ? 0 : (length > 1023 ? 1023 : length);
    std::memcpy(line, text, count);
    line[count] = 0;
    printtext8(8 * column + 4, 8 * row + 4, textcolour(), -1, line, 0);
}

void drawcursor(int column, int row, int overtype, int32_t lastkeytime) {
    // Drawn two pixels lower than the text of its row. The key time is not used, so this cursor
    // does not blink.
    printtext8(8 * column + 4, 8 * row + 6, textcolour(), -1, overtype != 0 ? "#" : "_", 0);
}

// One column is given up for the margins: a width of 320 yields 39 columns, which end at pixel
// 316.
int columnsforwidth(int width) { return width / 8 - 1; }
int rowsforheight(int height) { return height / 8; }
void clearnothing(int columns, int rows) {}
int32_t notime() { return 0; }
void ignorevisibility(int visible) {}

}  // namespace

// The entries are matched by position, so they must follow the order of the members of OSDHooks.
constexpr OSDHooks osddefaulthooks = {
    drawcharacter, drawtext,    drawcursor, columnsforwidth,
    rowsforheight, clearnothing, notime,     ignorevisibility,
};
OSDHooks osdhooks = osddefaulthooks;
