// The 256-colour palette of the 8-bit outputs.
#pragma once

#include <cstdint>

constexpr int PALETTEFLAG_RESERVED = 5;  // flag value of an entry that was made current

struct PaletteEntryRec {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

extern PaletteEntryRec shadowpalette[256];  // the colours that setpalettecolours applies

// Makes shadowpalette entries first .. first + count - 1 current (count 0: all); 0 or -1.
int setpalettecolours(int32_t first, int32_t count);
