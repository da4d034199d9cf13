// The math tables: the computed ones and those loaded from "tables.dat".
#include "world/tables.h"

#include "world/byteformat.h"

#include <cmath>

// Holds the lookup tables and fills them by calculation or from file bytes. No fill function reads
// a table that another writes, so their order is free; a table is all zero until filled.
int16_t sinetable[SINEENTRIES];
int16_t arctantable[ARCTANENTRIES];
uint8_t largefontbits[FONTBYTES];
uint8_t smallfontbits[FONTBYTES];
uint16_t sqrtroottable[SQRTROOTENTRIES];
uint16_t sqrtshifttable[SQRTSHIFTENTRIES];
int32_t reciprocaltable[RECIPROCALENTRIES];
uint8_t brightnesstables[BRIGHTNESSLEVELS][256];

// Bitwise integer square root, rounded to nearest.
static uint32_t roundedroot(uint32_t x) {
    uint32_t bit = 0x40000000;
    uint32_t step = 0x20000000;
    for (;;) {
        // Chosen before x is reduced, so both lines test the same x against bit.
        const uint32_t next = (x < bit ? bit - step : bit + 3 * step) / 2;
        if (x >= bit) x -= bit;
        if (step < 4) return (next + (x >= next ? 1 : 0)) / 2;
        bit = next;
        step /= 4;
    }
}

// How many of the thresholds 1, 4, 16, 64, 256, 1024 are at most i.
static int thresholdsbelow(int i) {
    int count = 0;
    for (int threshold = 1; threshold <= 1024; threshold *= 4)
        if (threshold <= i) count++;
    return count;
}

void buildsqrttables() {
    for (int i = 0; i < SQRTROOTENTRIES; i++) {
        const uint32_t x = 0x20000u + 0x40000u * static_cast<uint32_t>(i);
        // i = 0 gives x = 0x20000, root 362 and entry 724. The largest x is below 2^30, so the
        // doubled root fits 16 bits.
        sqrtroottable[i] = static_cast<uint16_t>(2 * roundedroot(x));
        const int k = thresholdsbelow(i);
        // i = 5 reaches thresholds 1 and 4, so k = 2 and the entry is 8 * 256 + 4.
        sqrtshifttable[i] = static_cast<uint16_t>((10 - k) * 256 + 2 * k);
        // i < 256 keeps k at most 4, so the root shift cannot drop below 0.
        if (i < 256) sqrtshifttable[4096 + i] = static_cast<uint16_t>((4 - k) * 256 + 12 + 2 * k);
    }
}

// The dividend needs 64 bits, but the largest quotient, 2^41 / 2048 = 2^30, fits an entry.
void buildreciprocaltable() {
    for (int i = 0; i < RECIPROCALENTRIES; i++)
        reciprocaltable[i] = static_cast<int32_t>((int64_t{1} << 41) / (i + 2048));
}

void buildbrightnesstables() {
    for (int level = 0; level < BRIGHTNESSLEVELS; level++) {
        // Level 0 gives power 1, an unchanged component; level 8 gives 1/2, which lifts 64 to 127.
        const long double power = 8.0L / (level + 8);
        const long double top = std::pow(255.0L, power);
        for (int v = 0; v < 256; v++)
            brightnesstables[level][v] =
                static_cast<uint8_t>(std::pow(static_cast<long double>(v), power) * 255.0L / top);
    }
}

int decodetablesfile(const uint8_t* bytes, int64_t length) {
    if (length < TABLESFILEBYTES) return -1;
    for (int i = 0; i < SINEENTRIES; i++) sinetable[i] = readle16(bytes + TABLESSINEOFFSET + 2 * i);
    for (int i = 0; i < ARCTANFILEENTRIES; i++) {
        arctantable[i] = readle16(bytes + TABLESARCTANOFFSET + 2 * i);
        // Mirrors with the sign turned: entry 0 also fills entry 1279.
        arctantable[ARCTANENTRIES - 1 - i] = static_cast<int16_t>(-arctantable[i]);
    }
    for (int i = 0; i < FONTBYTES; i++) {
        largefontbits[i] = bytes[TABLESLARGEFONTOFFSET + i];
        smallfontbits[i] = bytes[TABLESSMALLFONTOFFSET + i];
    }
    return 0;
}
