// Loading "palette.dat", brightness, extra lookup tables and the nearest-colour search.
#include "world/palette.h"

#include "resources/cache.h"
#include "world/tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Derives what the renderer needs from a 256-colour, 6-bit palette: display colours at a
// brightness level, shaded lookup tables and a grid for finding the nearest colour. The grid is
// built from basepalette, so buildcolourgrid must run again after that palette changes and before
// nearestcolour is used. makelookup derives its tables from lookup table 0 and calls nearestcolour
// for each faded entry. Every table remembers whether it came from the heap, which decides how it
// is released.
uint8_t basepalette[PALETTEBYTES];
int16_t shadecount;
uint8_t* lookuptables[LOOKUPLIMIT];
bool lookupfromheap[LOOKUPLIMIT];
uint8_t lookuplocks[LOOKUPLIMIT];
uint8_t* blendtable;
bool blendfromheap;
uint8_t blendlock;
bool paletteloaded;
uint8_t brightnesslevel;
int32_t palettechanges;
PaletteEntryRec displaypalette[256];
uint8_t displaypalettebgr[256][4];
int16_t colourcellstart[COLOURCELLS + 1];
uint8_t colourcellmembers[256];
uint8_t colourcellfilled[COLOURCELLS / 8];

void allocatecolourtable(uint8_t** table, bool* fromheap, uint8_t* lock, int32_t bytes) {
    *table = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes)));
    *fromheap = *table != nullptr;
    // The lock is set before the call because allocache receives its address together with the
    // block.
    if (*table == nullptr) {
        *lock = LOOKUPLOCK;
        allocache(table, bytes, lock);
    }
}

void freecolourtable(uint8_t** table, bool* fromheap) {
    // Memory from the cache did not come from malloc and must not reach free; its pointer is
    // merely dropped. A null table is accepted, so freeing twice does no harm.
    if (*table != nullptr && *fromheap) std::free(*table);
    *table = nullptr;
    *fromheap = false;
}

void freecolourtables() {
    for (int i = 0; i < LOOKUPLIMIT; i++) freecolourtable(&lookuptables[i], &lookupfromheap[i]);
    freecolourtable(&blendtable, &blendfromheap);
}

static int colourcell(int red, int green, int blue) {
    // The top three bits of each 6-bit component select the cell: 63, 8, 0 gives 7 * 64 + 1 * 8 +
    // 0 = 456. Components above 63 would lead outside the grid.
    return (red >> 3) * 64 + (green >> 3) * 8 + (blue >> 3);
}

void buildcolourgrid() {
    // A counting sort: count the colours per cell, turn the counts into start positions, then
    // place each index.
    int counts[COLOURCELLS] = {};
    for (int i = 0; i < 256; i++)
        counts[colourcell(basepalette[3 * i], basepalette[3 * i + 1], basepalette[3 * i + 2])]++;
    colourcellstart[0] = 0;
    // The extra last entry ends up as 256, so the end of a cell can be read from cell + 1 even for
    // the last one.
    for (int cell = 0; cell < COLOURCELLS; cell++)
        colourcellstart[cell + 1] = static_cast<int16_t>(colourcellstart[cell] + counts[cell]);
    std::memset(colourcellfilled, 0, sizeof colourcellfilled);
    // A working copy advances as cells fill, leaving colourcellstart intact.
    int16_t next[COLOURCELLS];
    std::copy(colourcellstart, colourcellstart + COLOURCELLS, next);
    for (int i = 0; i < 256; i++) {
        const int cell = colourcell(basepalette[3 * i], basepalette[3 * i + 1], basepalette[3 * i + 2]);
        colourcellmembers[next[cell]++] = static_cast<uint8_t>(i);
        colourcellfilled[cell >> 3] |= static_cast<uint8_t>(1 << (cell & 7));
    }
}

void setbrightnesslevel(int level, const uint8_t* palette, int flags) {
    level = std::clamp(level, 0, BRIGHTNESSLEVELS - 1);
    brightnesslevel = static_cast<uint8_t>(level);
    const uint8_t* curve = brightnesstables[level];
    for (int i = 0; i < 256; i++) {
        // Components beyond 6 bits would index past the curve.
        const uint8_t red = curve[std::min<int>(palette[3 * i], 63) * 4];
        // The factor 4 spreads the 6-bit range over the 8-bit curve, so 63 reads entry 252.
        const uint8_t green = curve[std::min<int>(palette[3 * i + 1], 63) * 4];
        const uint8_t blue = curve[std::min<int>(palette[3 * i + 2], 63) * 4];
        displaypalette[i] = {red, green, blue, 0};
        displaypalettebgr[i][0] = blue;
        displaypalettebgr[i][1] = green;
        displaypalettebgr[i][2] = red;
        displaypalettebgr[i][3] = 0;
        shadowpalette[i] = displaypalette[i];
    }
    // Both flag bits suppress a step: 0 does both, 3 only fills the colour arrays.
    if ((flags & 1) == 0) setpalettecolours(0, 256);
    if ((flags & 2) == 0) palettechanges++;
}

void makelookup(int palnum, const uint8_t* remap, int red, int green, int blue, bool build) {
    // Table 0 is the source of every remap, and a shadecount below 1 would give an empty table and
    // a division by zero further down.
    if (palnum < 0 || palnum >= LOOKUPLIMIT || shadecount < 1 || lookuptables[0] == nullptr) return;
    const int32_t bytes = 256 * shadecount;
    if (lookuptables[palnum] == nullptr)
        allocatecolourtable(&lookuptables[palnum], &lookupfromheap[palnum], &lookuplocks[palnum], bytes);
    if (!build) return;
    const auto outside = [](int component) { return component < 0 || component >= PALETTECOMPONENTLIMIT; };
    if (outside(red) || outside(green) || outside(blue)) return;
    uint8_t* table = lookuptables[palnum];
    const uint8_t* source = lookuptables[0];
    uint8_t row[256];  // built apart so that remapping table 0 onto itself reads unchanged entries
    for (int shade = 0; shade < shadecount; shade++) {
        if (red == 0 && green == 0 && blue == 0) {
            // If remap[5] is 20, colour 5 takes the entry of colour 20 at the same shade, so the
            // shading of table 0 is kept.
            for (int c = 0; c < 256; c++) row[c] = source[shade * 256 + remap[c]];
        } else {
            // A 16.16 fraction: with 32 shades, shade 0 gives 0 and shade 16 gives 32768, one
            // half, which moves a component of 10 with target 60 to 35. Even the last shade stops
            // just short of the target.
            const int32_t fraction = shade * 65536 / shadecount;
            const int target[3] = {red, green, blue};
            for (int c = 0; c < 256; c++) {
                int faded[3];
                for (int k = 0; k < 3; k++) {
                    const int component = basepalette[remap[c] * 3 + k];
                    faded[k] = component + static_cast<int32_t>(
                        (static_cast<int64_t>(target[k] - component) * fraction) >> 16);
                }
                row[c] = static_cast<uint8_t>(nearestcolour(faded[0], faded[1], faded[2]));
            }
        }
        std::memcpy(table + shade * 256, row, 256);
    }
}

static int32_t colourdistance(int index, int red, int green, int blue) {
    const int dr = basepalette[3 * index] - red;
    const int dg = basepalette[3 * index + 1] - green;
    const int db = basepalette[3 * index + 2] - blue;
    return 30 * dr * dr + 59 * dg * dg + 11 * db * db;
}

static int32_t axisbound(int weight, int component) {
    // Gives a distance that no colour outside the neighbouring cells on this axis can undercut.
    // For 13 the offset is 5 and the margin 8 + 3 = 11; the neighbours reach up to 23, and 24 is
    // exactly 11 away.
    const int offset = component & 7;
    const int margin = 8 + std::min(offset, 8 - offset);
    return weight * margin * margin;
}

int nearestcolour(int red, int green, int blue) {
    red = std::clamp(red, 0, 63);
    green = std::clamp(green, 0, 63);
    blue = std::clamp(blue, 0, 63);
    // A colour can leave the searched block along any one axis, so the smallest of the three
    // bounds applies.
    const int32_t bound = std::min({axisbound(30, red), axisbound(59, green), axisbound(11, blue)});
    const int cr = red >> 3, cg = green >> 3, cb = blue >> 3;
    int best = -1;
    int32_t bestdistance = INT32_MAX;
    // The query's own cell first, then its neighbours from +1 down to -1 on red, green, blue.
    const auto visit = [&](int r, int g, int b) {
        if (r < 0 || r > 7 || g < 0 || g > 7 || b < 0 || b > 7) return;
        const int cell = r * 64 + g * 8 + b;
        if ((colourcellfilled[cell >> 3] & (1 << (cell & 7))) == 0) return;
        for (int i = colourcellstart[cell]; i < colourcellstart[cell + 1]; i++) {
            const int32_t distance = colourdistance(colourcellmembers[i], red, green, blue);
            // A match beyond the bound is not accepted, as a cell outside the block might hold a
            // nearer colour. The strict comparison lets the first of equally near colours win, so
            // the visiting order affects the result.
            if (distance < bestdistance && distance <= bound) {
                bestdistance = distance;
                best = colourcellmembers[i];
            }
        }
    };
    visit(cr, cg, cb);
    for (int dr = 1; dr >= -1; dr--)
        for (int dg = 1; dg >= -1; dg--)
            for (int db = 1; db >= -1; db--)
                if (dr != 0 || dg != 0 || db != 0) visit(cr + dr, cg + dg, cb + db);
    // Whatever was found lies within the bound, so no colour outside the block can be nearer.
    if (best >= 0) return best;
    // Reached only with bestdistance still at its maximum, so the full scan always finds a colour.
    // Running downwards, it gives ties to the highest index.
    for (int i = 255; i >= 0; i--) {
        const int32_t distance = colourdistance(i, red, green, blue);
        if (distance < bestdistance) {
            bestdistance = distance;
            best = i;
        }
    }
    return best;
}
