// The replacement records with their hash, and the palette tints.
#include "render/polygon/replacements.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Stores pictures under a (tile, palette) key in a fixed table reached through a chained hash, and
// one tint per palette number. The chains link record indexes, not pointers, and new records go to
// the head of their bucket. The first definition or tint resets the tables, because a zeroed
// bucket would mean record 0 and not an empty chain; until then lookups return -1. Polygons get
// their record from choosereplacement, which reads both tables.
ReplacementRec replacements[REPLACEMENTLIMIT];
int32_t replacementkeys[REPLACEMENTLIMIT];
uint16_t replacementnext[REPLACEMENTLIMIT];
uint16_t replacementbuckets[REPLACEMENTBUCKETS];
uint16_t replacementcount = 0;
TintRec tints[TINTLIMIT];
bool replacementsready = false;

namespace {

// Different pairs get different keys only while tile is below TILELIMIT, so callers check the
// ranges first.
int32_t replacementkey(int tile, int palette) { return palette * TILELIMIT + tile; }

uint8_t colourvalue(int32_t value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

}  // namespace

void resetreplacements() {
    for (TintRec &tint : tints) tint = {255, 255, 255, 0};
    // Only records below replacementcount can own a filename, which has to be freed before the
    // record is cleared.
    for (int i = 0; i < replacementcount; i++) {
        std::free(replacements[i].filename);
        replacements[i] = {};
    }
    replacementcount = 0;
    for (uint16_t &bucket : replacementbuckets) bucket = NOREPLACEMENT;
    replacementsready = true;
}

int definereplacement(int tile, int palette, int32_t xcentre, int32_t ycentre, int32_t xsize, int32_t ysize,
                      const char *filename) {
    if (tile < 0 || tile >= TILELIMIT || palette < 0 || palette >= TINTLIMIT) return -1;
    if (!replacementsready) resetreplacements();
    int record = findreplacement(tile, palette);
    if (record < 0) {
        if (replacementcount >= REPLACEMENTLIMIT) return -1;
        record = replacementcount;
        const int32_t key = replacementkey(tile, palette);
        replacementkeys[record] = key;
        // The old head becomes this record's successor, so it must be read before the bucket is
        // overwritten.
        replacementnext[record] = replacementbuckets[key & (REPLACEMENTBUCKETS - 1)];
        replacementbuckets[key & (REPLACEMENTBUCKETS - 1)] = static_cast<uint16_t>(record);
        replacements[record] = {};
        replacementcount++;
    }
    // Copying before freeing keeps the earlier picture's name when memory runs out.
    char *copy = strdup(filename);
    if (copy == nullptr) return -1;
    std::free(replacements[record].filename);
    replacements[record].filename = copy;
    std::printf("Replacement [%d,%d]: %s\n", tile, palette, filename);
    return 0;
}

int findreplacement(int tile, int palette) {
    if (!replacementsready || tile < 0 || tile >= TILELIMIT || palette < 0 || palette >= TINTLIMIT) return -1;
    const int32_t key = replacementkey(tile, palette);
    for (uint16_t record = replacementbuckets[key & (REPLACEMENTBUCKETS - 1)]; record != NOREPLACEMENT;
         record = replacementnext[record])
        if (replacementkeys[record] == key) return record;
    return -1;
}

int choosereplacement(int tile, int palette) {
    const int own = findreplacement(tile, palette);
    // The range tests come before tints is indexed with the palette.
    if (own >= 0 || palette == 0 || palette < 0 || palette >= TINTLIMIT || tints[palette].effects != 0) return own;
    return findreplacement(tile, 0);
}

void settint(int palette, int32_t red, int32_t green, int32_t blue, int32_t effects) {
    // The range test sees the low 16 bits: 65537 becomes 1 and sets tint 1.
    const auto number = static_cast<int16_t>(palette);
    if (number < 0 || number >= TINTLIMIT) return;
    if (!replacementsready) resetreplacements();
    tints[number] = {colourvalue(red), colourvalue(green), colourvalue(blue), static_cast<uint8_t>(effects)};
}
