// Filing sprites into the grid's buckets and roaming lists, and the ranks of the sector lists.
#include "world/spritegrid.h"

#include <cstdio>
#include <cstdlib>

#include "world/spritelists.h"

int16_t gridbucketfirst[GRIDBUCKETS];
uint16_t gridbucketcount[GRIDBUCKETS];
int16_t gridroamingfirst[SECTORLIMIT];
int16_t gridnext[SPRITELIMIT];
int16_t gridprev[SPRITELIMIT];
int16_t gridbucket[SPRITELIMIT];
int32_t gridcellx[SPRITELIMIT];
int32_t gridcelly[SPRITELIMIT];
int16_t gridsector[SPRITELIMIT];
uint64_t sectorlistrank[SPRITELIMIT];
uint16_t sectorspritecount[SECTORLIMIT];
bool spritegridenabled = true;
bool spritegridcurrent = false;

namespace {

uint64_t newestrank = 0;  // the rank the last sprite put at a list head took
// One past the highest sprite filed since the grid was emptied: free sprites are handed out from
// the low numbers up, so a world of few sprites is refreshed without looking at every slot.
int filedlimit = 0;

int16_t &headof(int sprite) {
    const int16_t bucket = gridbucket[sprite];
    return bucket == GRIDROAMING ? gridroamingfirst[gridsector[sprite]] : gridbucketfirst[bucket];
}

void unlink(int sprite) {
    if (gridbucket[sprite] == GRIDUNFILED) return;
    const int16_t next = gridnext[sprite], prev = gridprev[sprite];
    if (prev >= 0)
        gridnext[prev] = next;
    else
        headof(sprite) = next;
    if (next >= 0) gridprev[next] = prev;
    if (gridbucket[sprite] >= 0) gridbucketcount[gridbucket[sprite]]--;
    gridbucket[sprite] = GRIDUNFILED;
}

void link(int sprite) {
    if (sprite >= filedlimit) filedlimit = sprite + 1;
    const SpriteRec &s = sprites[sprite];
    if (gridfilesbyposition(s)) {
        gridcellx[sprite] = s.x >> GRIDCELLSHIFT;
        gridcelly[sprite] = s.y >> GRIDCELLSHIFT;
        const int bucket = gridbucketof(gridcellx[sprite], gridcelly[sprite]);
        gridbucket[sprite] = static_cast<int16_t>(bucket);
        gridbucketcount[bucket]++;
    } else {
        gridbucket[sprite] = GRIDROAMING;
    }
    int16_t &head = headof(sprite);
    gridprev[sprite] = -1;
    gridnext[sprite] = head;
    if (head >= 0) gridprev[head] = static_cast<int16_t>(sprite);
    head = static_cast<int16_t>(sprite);
}

// Whether the sprite is filed exactly as link would file it now.
bool filedexactly(int sprite) {
    const SpriteRec &s = sprites[sprite];
    if (!gridfilesbyposition(s)) return gridbucket[sprite] == GRIDROAMING;
    return gridbucket[sprite] >= 0 && gridcellx[sprite] == s.x >> GRIDCELLSHIFT &&
           gridcelly[sprite] == s.y >> GRIDCELLSHIFT;
}

#ifndef NDEBUG
// Whether every question finds the sprite: also when it roams although it could be filed by
// position, as roaming sprites are looked at wherever they are.
bool findable(int sprite) { return gridbucket[sprite] == GRIDROAMING || filedexactly(sprite); }

[[noreturn]] void gridfailure(const char *what, int sprite) {
    std::printf("sprite grid: %s (sprite %d)\n", what, sprite);
    std::fflush(stdout);
    std::abort();
}
#endif

}  // namespace

void resetspritegrid() {
    for (int16_t &head : gridbucketfirst) head = -1;
    for (uint16_t &count : gridbucketcount) count = 0;
    for (int16_t &head : gridroamingfirst) head = -1;
    for (uint16_t &count : sectorspritecount) count = 0;
    for (int i = 0; i < SPRITELIMIT; ++i) {
        gridnext[i] = gridprev[i] = -1;
        gridbucket[i] = GRIDUNFILED;
        gridsector[i] = -1;
        sectorlistrank[i] = 0;
    }
    newestrank = 0;
    filedlimit = 0;
    spritegridcurrent = false;
}

void enterspritegrid(int sprite) {
    if (newestrank + 1 >= GRIDRANKLIMIT) {
        rebuildspritegrid();
        return;
    }
    const int16_t sector = sprites[sprite].sector;
    gridsector[sprite] = sector;
    sectorspritecount[sector]++;
    sectorlistrank[sprite] = ++newestrank;
    link(sprite);
}

void leavespritegrid(int sprite) {
    unlink(sprite);
    const int16_t sector = gridsector[sprite];
    if (sector >= 0) sectorspritecount[sector]--;
    gridsector[sprite] = -1;
}

void rebuildspritegrid() {
    resetspritegrid();
    for (int sector = 0; sector < SECTORLIMIT; ++sector) {
        int count = 0;
        for (int i = sectorfirstsprite[sector]; i >= 0 && count < SPRITELIMIT; i = sectornextsprite[i]) ++count;
        // The head takes the largest rank of the list.
        uint64_t rank = newestrank + static_cast<uint64_t>(count);
        int steps = 0;
        for (int i = sectorfirstsprite[sector]; i >= 0 && steps < count; i = sectornextsprite[i], ++steps) {
            if (gridbucket[i] != GRIDUNFILED) break;  // a list that runs into another
            gridsector[i] = static_cast<int16_t>(sector);
            sectorspritecount[sector]++;
            sectorlistrank[i] = rank--;
            link(i);
        }
        newestrank += static_cast<uint64_t>(count);
    }
}

void refreshspritegrid() {
    for (int i = 0; i < filedlimit; ++i) {
        const int16_t bucket = gridbucket[i];
        if (bucket == GRIDUNFILED) continue;
        const SpriteRec &s = sprites[i];
        // Filed by position and still so in the same cell, or roaming and still so: nothing to do.
        const bool small = gridfilesbyposition(s);
        if (bucket >= 0 ? small && gridcellx[i] == s.x >> GRIDCELLSHIFT && gridcelly[i] == s.y >> GRIDCELLSHIFT : !small)
            continue;
        unlink(i);
        link(i);
    }
    spritegridcurrent = spritegridenabled;
}

void releasespritegrid() {
#ifndef NDEBUG
    if (spritegridcurrent) {
        for (int i = 0; i < SPRITELIMIT; ++i)
            if (gridbucket[i] != GRIDUNFILED && !findable(i)) gridfailure("moved without notice", i);
        for (int sector = 0; sector < sectortotal && sector < SECTORLIMIT; ++sector) {
            uint64_t previous = UINT64_MAX;
            int count = 0;
            for (int i = sectorfirstsprite[sector]; i >= 0 && count < SPRITELIMIT; i = sectornextsprite[i], ++count) {
                if (sectorlistrank[i] >= previous) gridfailure("rank out of list order", i);
                previous = sectorlistrank[i];
            }
            if (count != sectorspritecount[sector]) gridfailure("sector count differs from its list", sector);
        }
    }
#endif
    spritegridcurrent = false;
}

void notespritemoved(int sprite) {
    if (sprite < 0 || sprite >= SPRITELIMIT || gridbucket[sprite] == GRIDUNFILED || filedexactly(sprite)) return;
    unlink(sprite);
    link(sprite);
}
