// The cells of a question to the sprite grid and the list order of what it found.
#include "geometry/nearsprites.h"

#include <algorithm>

int16_t nearsprites[SPRITELIMIT];
uint16_t nearspriteslot[SPRITELIMIT];
int nearspritecount = 0;
uint16_t nearsectorslot[SECTORLIMIT];

namespace {

// Sort keys: the slot, the rank counted down from GRIDRANKLIMIT, and the sprite, so that
// ascending keys follow the walk.
constexpr int SPRITEBITS = 12;
static_assert(SPRITELIMIT <= 1 << SPRITEBITS && CLIPSECTORLIMIT < 1 << (64 - WALKRANKBITS - SPRITEBITS));
uint64_t nearkeys[SPRITELIMIT];

int cellspan(int64_t low, int64_t high, int64_t &first) {
    first = low >> GRIDCELLSHIFT;
    const int64_t span = (high >> GRIDCELLSHIFT) - first + 1;
    if (span <= 0) return 0;
    return span < GRIDSIDE ? static_cast<int>(span) : GRIDSIDE;
}

}  // namespace

bool nearcellsof(int64_t left, int64_t top, int64_t right, int64_t bottom, NearCells &cells) {
    if (!spritegridcurrent) return false;
    cells.width = cellspan(left, right, cells.left);
    cells.height = cellspan(top, bottom, cells.top);
    return cells.width * cells.height <= NEARCELLLIMIT;
}

void marknearsectors() {
    for (int k = 0; k < clipsectorcount; ++k) nearsectorslot[clipsectors[k]] = static_cast<uint16_t>(k + 1);
}

void clearnearsectors() {
    for (int k = 0; k < clipsectorcount; ++k) nearsectorslot[clipsectors[k]] = 0;
}

void ordernearsprites() {
    for (int n = 0; n < nearspritecount; ++n) {
        const int16_t sprite = nearsprites[n];
        nearkeys[n] = (walkkey(sprite) << SPRITEBITS) | static_cast<uint64_t>(sprite);
    }
    std::sort(nearkeys, nearkeys + nearspritecount);
    for (int n = 0; n < nearspritecount; ++n) {
        nearsprites[n] = static_cast<int16_t>(nearkeys[n] & (SPRITELIMIT - 1));
        nearspriteslot[n] = static_cast<uint16_t>(nearkeys[n] >> (WALKRANKBITS + SPRITEBITS));
    }
}
