// The cells of a question to the sprite grid and the list order of what it found.
#include "geometry/nearsprites.h"

#include <algorithm>

#include "world/spritelists.h"

int16_t nearsprites[SPRITELIMIT];
uint16_t nearspriteslot[SPRITELIMIT];
int nearspritecount = 0;
uint16_t nearsectorslot[SECTORLIMIT];
uint8_t nearspritemark[SPRITELIMIT];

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

namespace {

// What a sort costs per sprite against what a step of a list walk costs, roughly.
constexpr int SORTCOSTPERSPRITE = 16;

void sortbykeys() {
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

// The walk of the lists, picking the marked sprites; false, with the marks cleared and
// nearsprites as it was, when a list does not hold what the grid counts in it.
bool walkforsprites() {
    for (int n = 0; n < nearspritecount; ++n) nearspritemark[nearsprites[n]] = 1;
    int found = 0;
    for (int k = 0; k < clipsectorcount && found < nearspritecount; ++k) {
        int steps = 0;
        for (int s = sectorfirstsprite[clipsectors[k]]; s >= 0 && found < nearspritecount && steps < SPRITELIMIT;
             s = sectornextsprite[s], ++steps) {
            if (!nearspritemark[s]) continue;
            nearspritemark[s] = 0;
            nearkeys[found] = static_cast<uint64_t>(s) | (static_cast<uint64_t>(k + 1) << SPRITEBITS);
            found++;
        }
    }
    if (found < nearspritecount) {
        for (int n = 0; n < nearspritecount; ++n) nearspritemark[nearsprites[n]] = 0;
        return false;
    }
    for (int n = 0; n < nearspritecount; ++n) {
        nearsprites[n] = static_cast<int16_t>(nearkeys[n] & (SPRITELIMIT - 1));
        nearspriteslot[n] = static_cast<uint16_t>(nearkeys[n] >> SPRITEBITS);
    }
    return true;
}

}  // namespace

void ordernearsprites() {
    int32_t listed = 0;
    for (int k = 0; k < clipsectorcount; ++k) listed += sectorspritecount[clipsectors[k]];
    if (listed < SORTCOSTPERSPRITE * nearspritecount && walkforsprites()) return;
    sortbykeys();
}
