// Replacement pictures for tiles (per palette number) and palette tints, defined by the definitions file.
#pragma once

#include <cstdint>

#include "world/tiles.h"

constexpr int REPLACEMENTLIMIT = 9216;       // (tile, palette) pairs with a picture
constexpr int REPLACEMENTBUCKETS = 1024;     // hash buckets, key & 1023
constexpr uint16_t NOREPLACEMENT = 0xFFFF;   // empty bucket or end of a chain
constexpr int TINTLIMIT = 256;               // palette numbers
constexpr uint8_t TINTGREYSCALE = 1;         // effect bits of a tint
constexpr uint8_t TINTINVERT = 2;

struct ReplacementRec {
    char *filename;          // the record's own copy
    int16_t picturewidth;    // set when the picture is first decoded
    int16_t pictureheight;
    double xscale;           // picture width / tile width, set at the same time
    double yscale;
};

struct TintRec {
    uint8_t red, green, blue;
    uint8_t effects;  // TINTGREYSCALE, TINTINVERT
};

extern ReplacementRec replacements[REPLACEMENTLIMIT];
extern int32_t replacementkeys[REPLACEMENTLIMIT];     // palette * TILELIMIT + tile
extern uint16_t replacementnext[REPLACEMENTLIMIT];    // next record of the same bucket
extern uint16_t replacementbuckets[REPLACEMENTBUCKETS];  // first record of each bucket
extern uint16_t replacementcount;
extern TintRec tints[TINTLIMIT];
extern bool replacementsready;  // the tables have been reset since start

// All tints to (255, 255, 255, no effects), every record removed; marks the tables ready.
void resetreplacements();

// Gives (tile, palette) the picture `filename`, replacing an earlier one of the same pair. The
// centre and size are accepted for the file's sake and have no effect. -1 for a tile or palette
// out of range or when REPLACEMENTLIMIT pairs exist; else 0, noted on standard output.
int definereplacement(int tile, int palette, int32_t xcentre, int32_t ycentre, int32_t xsize, int32_t ysize,
                      const char *filename);

// The record of (tile, palette), or -1.
int findreplacement(int tile, int palette);

// The record a polygon of `palette` is textured with: its own, or palette 0's when the palette's
// tint has no effects (a tint with effects needs a picture of its own); -1 for the tile art.
int choosereplacement(int tile, int palette);

// Sets the tint of a palette number, colours clamped to 0..255; palettes outside 0..255 (as
// 16-bit values) are ignored.
void settint(int palette, int32_t red, int32_t green, int32_t blue, int32_t effects);
