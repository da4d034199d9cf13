// Seen-on-map bits: which sectors, walls and sprites the overhead map may show.
#pragma once

#include <cstdint>

#include "world/records.h"

extern uint8_t mapsectorseen[SECTORLIMIT / 8];  // bit i of byte i / 8 per sector, low bit first
extern uint8_t mapwallseen[WALLLIMIT / 8];      // the same per wall
extern uint8_t mapspriteseen[SPRITELIMIT / 8];  // the same per sprite

// Clears all three sets; done when a map is loaded.
void clearmapseen();

// Bit `index` of a set; the caller keeps the index below the set's limit.
inline bool isseen(const uint8_t *bits, int index) { return (bits[index >> 3] >> (index & 7)) & 1; }
inline void markseen(uint8_t *bits, int index) { bits[index >> 3] |= static_cast<uint8_t>(1 << (index & 7)); }
inline void markunseen(uint8_t *bits, int index) {
    bits[index >> 3] &= static_cast<uint8_t>(~(1 << (index & 7)));
}

// Shows the sprite on the map exactly when its sector is shown; both indices below their limits.
inline void matchspriteseentosector(int sprite, int sector) {
    if (isseen(mapsectorseen, sector))
        markseen(mapspriteseen, sprite);
    else
        markunseen(mapspriteseen, sprite);
}
