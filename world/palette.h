// The palette, shade lookup tables, blend table, brightness and the nearest-colour search.
#pragma once

#include "system/colours.h"
#include "world/paletteformat.h"

#include <cstdint>

constexpr int LOOKUPLIMIT = 256;      // palette numbers
constexpr int COLOURCELLS = 512;      // 8 × 8 × 8 cells of the 64³ colour cube
constexpr uint8_t LOOKUPLOCK = 255;   // cache lock of a lookup table placed in the cache

extern uint8_t basepalette[PALETTEBYTES];     // 256 × (red, green, blue), 6-bit
extern int16_t shadecount;                    // shade levels of every lookup table
extern uint8_t* lookuptables[LOOKUPLIMIT];    // shadecount × 256: byte s × 256 + c draws colour c at shade s
extern bool lookupfromheap[LOOKUPLIMIT];      // the table was allocated with malloc, not in the cache
extern uint8_t lookuplocks[LOOKUPLIMIT];      // cache lock bytes of tables placed in the cache
extern uint8_t* blendtable;                   // 256 × 256: byte a × 256 + b is a mixed with b
extern bool blendfromheap;                    // blendtable was allocated with malloc
extern uint8_t blendlock;                     // cache lock byte of a blend table in the cache
extern bool paletteloaded;                    // "palette.dat" has been read
extern uint8_t brightnesslevel;               // 0..15, as last set
extern int32_t palettechanges;                // counts colour changes that textures built from the palette must follow
extern PaletteEntryRec displaypalette[256];   // 8-bit colours after brightness; flags 0
extern uint8_t displaypalettebgr[256][4];     // the same as bytes blue, green, red, 0
// The nearest-colour grid: the colours of cell i are colourcellmembers[colourcellstart[i] ..
// colourcellstart[i + 1] - 1], ascending; bit i of colourcellfilled marks a non-empty cell.
extern int16_t colourcellstart[COLOURCELLS + 1];
extern uint8_t colourcellmembers[256];
extern uint8_t colourcellfilled[COLOURCELLS / 8];

// Once per run: reads "palette.dat". A missing file is ignored; a damaged one is reported and
// refused, leaving every table as it was.
void readpalettefile();

// Sorts the base palette's colours into the nearest-colour grid.
void buildcolourgrid();

// Applies brightness level (above 15 counts as 15) to a 6-bit palette, giving displaypalette and
// the system layer's shadowpalette; flag bit 0 leaves the display's colours alone, flag bit 1
// keeps textures made from the old colours.
void setbrightnesslevel(int level, const uint8_t* palette, int flags);

// Gives palette number `palnum` a lookup table (allocating it when missing) and, with `build`,
// fills it: remap-only for a target of 0, 0, 0, else each shade fades toward the 6-bit target.
// A target component outside 0..63 leaves the table as it was.
void makelookup(int palnum, const uint8_t* remap, int red, int green, int blue, bool build);

// The palette index nearest to a 6-bit colour by the weighted distance 30, 59, 11.
int nearestcolour(int red, int green, int blue);

// Allocates a colour table from the heap, or when that fails from the cache under a permanent lock.
void allocatecolourtable(uint8_t** table, bool* fromheap, uint8_t* lock, int32_t bytes);
// Frees a table that came from the heap and clears the pointer.
void freecolourtable(uint8_t** table, bool* fromheap);

// Frees every lookup table and the blend table that came from the heap and clears the pointers.
void freecolourtables();
