// Math tables and fonts: sine, arctangent, square-root, reciprocal and brightness tables, and the
// two bitmap fonts of "tables.dat".
#pragma once

#include "world/tablesformat.h"

#include <cstdint>

constexpr int ARCTANENTRIES = 1280;
constexpr int SQRTROOTENTRIES = 4096;
constexpr int SQRTSHIFTENTRIES = 4096 + 256;  // 4096 words for x <= 0xFFFFFF, then 256 for x >> 24
constexpr int RECIPROCALENTRIES = 2048;
constexpr int BRIGHTNESSLEVELS = 16;

extern int16_t sinetable[SINEENTRIES];        // sine of i/2048 turn × 16384; cosine(a) = entry a + 512
extern int16_t arctantable[ARCTANENTRIES];    // entry 640 + k: angle of (160, k) in 1/64 angle units
extern uint8_t largefontbits[FONTBYTES];      // 128 characters × 8 rows
extern uint8_t smallfontbits[FONTBYTES];      // 128 characters × 8 rows
extern uint16_t sqrtroottable[SQRTROOTENTRIES];    // twice the rounded root of 0x20000 + 0x40000 × i
extern uint16_t sqrtshifttable[SQRTSHIFTENTRIES];  // (root shift) << 8 | argument shift
extern int32_t reciprocaltable[RECIPROCALENTRIES]; // 2^41 / (i + 2048)
extern uint8_t brightnesstables[BRIGHTNESSLEVELS][256];  // 8-bit component → brightened component
extern bool tablesloaded;  // the last readtablesfile found a whole "tables.dat"

// Fills the square-root tables that `intsqrt` reads.
void buildsqrttables();

// Fills the reciprocal table of the renderers' fast division.
void buildreciprocaltable();

// Fills the 16 brightness curves: level l raises v/255 to the power 8 / (l + 8).
void buildbrightnesstables();

// Takes sine, arctangent and fonts from the bytes of "tables.dat" and completes the arctangent
// table by its symmetry. Returns 0, or -1 (tables untouched) when the bytes are too few.
int decodetablesfile(const uint8_t* bytes, int64_t length);

// Once per run: builds the computed tables and loads "tables.dat". A missing or short file is
// reported and leaves the file's tables zero.
void readtablesfile();
