// Storage of the seen-on-map bits.
#include "world/mapseen.h"

#include <cstring>

// Holds the three bit sets and clears them together, so that no mark survives from one map into
// the next.
uint8_t mapsectorseen[SECTORLIMIT / 8];
uint8_t mapwallseen[WALLLIMIT / 8];
uint8_t mapspriteseen[SPRITELIMIT / 8];

void clearmapseen() {
    std::memset(mapsectorseen, 0, sizeof mapsectorseen);
    std::memset(mapwallseen, 0, sizeof mapwallseen);
    std::memset(mapspriteseen, 0, sizeof mapspriteseen);
}
