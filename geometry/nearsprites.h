// The sprites of the sectors in clipsectors that lie near a box, asked of the sprite grid and
// put in the order that walks of those sectors' lists, one after the other, would meet them.
#pragma once

#include <cstdint>

#include "geometry/cliplines.h"
#include "world/records.h"
#include "world/spritegrid.h"

constexpr int NEARCELLLIMIT = 256;  // cells one question may look at; a larger box walks the lists

extern int16_t nearsprites[SPRITELIMIT];      // the sprites found, in list order
extern uint16_t nearspriteslot[SPRITELIMIT];  // for each, the place of its sector in clipsectors + 1
extern int nearspritecount;

// The cells a box in exact coordinates touches; a span wider than GRIDSIDE is cut to GRIDSIDE,
// which already meets every bucket once.
struct NearCells {
    int64_t left, top;
    int width, height;
};

// False when the grid is not current or the box touches more than NEARCELLLIMIT cells.
bool nearcellsof(int64_t left, int64_t top, int64_t right, int64_t bottom, NearCells &cells);

// Numbers the sectors of clipsectors for nearsectorslot, slot k + 1 for clipsectors[k], and
// clears those numbers again.
void marknearsectors();
void clearnearsectors();
extern uint16_t nearsectorslot[SECTORLIMIT];  // 0 for a sector not in clipsectors

// The order in which the walk of clipsectors' lists, one after the other, meets a sprite, as a
// key: smaller first. Valid while the sectors are marked; 0 is below every sprite's key.
constexpr int WALKRANKBITS = 41;
static_assert(GRIDRANKLIMIT <= uint64_t{1} << WALKRANKBITS);
inline uint64_t walkkey(int sprite) {
    return (uint64_t{nearsectorslot[gridsector[sprite]]} << WALKRANKBITS) | (GRIDRANKLIMIT - 1 - sectorlistrank[sprite]);
}

// Orders nearsprites by the place of their sector in clipsectors (marked), then by sector list
// order: by sorting their walk keys, or, where the lists of clipsectors are short beside what
// was found, by walking those lists and picking what was found.
void ordernearsprites();

// Marks of sprites found near a question, for picking them out of a walk of the lists: zero
// outside the questions that set them.
extern uint8_t nearspritemark[SPRITELIMIT];

// Calls `visit` for each sprite of clipsectors filed in the cells and each roaming sprite of
// clipsectors, in no particular order. The sectors must be marked.
template <typename Visit>
void visitnearsprites(const NearCells &cells, Visit visit) {
    for (int j = 0; j < cells.height; ++j)
        for (int i = 0; i < cells.width; ++i)
            for (int s = gridbucketfirst[gridbucketof(cells.left + i, cells.top + j)]; s >= 0; s = gridnext[s])
                if (nearsectorslot[gridsector[s]] != 0) visit(s);
    for (int k = 0; k < clipsectorcount; ++k)
        for (int s = gridroamingfirst[clipsectors[k]]; s >= 0; s = gridnext[s]) visit(s);
}

// Collects the sprites of clipsectors filed in the cells of the box, and every roaming sprite
// of clipsectors, that `keep` accepts, in list order. False (nothing collected) when the grid
// cannot answer; the caller then walks the lists.
template <typename Keep>
bool collectnearsprites(int64_t left, int64_t top, int64_t right, int64_t bottom, Keep keep) {
    NearCells cells;
    if (!nearcellsof(left, top, right, bottom, cells)) return false;
    marknearsectors();
    nearspritecount = 0;
    visitnearsprites(cells, [&](int s) {
        if (keep(s)) nearsprites[nearspritecount++] = static_cast<int16_t>(s);
    });
    ordernearsprites();
    clearnearsectors();
    return true;
}
