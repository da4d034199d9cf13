// The sprite grid: the sprites of the sector lists filed by position, so that collision looks at
// the sprites near a move instead of walking whole sector lists, and the rank that tells a
// sector list's order without walking it.
#pragma once

#include <cstdint>

#include "world/records.h"

// Cells of 512 units fold onto a torus of 64 x 64 buckets: cells 32768 units apart share a
// bucket. The period divides 2^32, so a position that wraps around in 32-bit arithmetic lands
// in the bucket of where it wrapped to.
constexpr int GRIDCELLSHIFT = 9;
constexpr int GRIDSIDE = 64;
constexpr int GRIDBUCKETS = GRIDSIDE * GRIDSIDE;
// Upright sprites up to this clip radius are filed by the cell of their position; every other
// sprite roams: it is kept per sector, and every question about its sector looks at it.
constexpr int GRIDSMALLCLIP = 32;
constexpr int16_t GRIDROAMING = -1;  // gridbucket of a roaming sprite
constexpr int16_t GRIDUNFILED = -2;  // gridbucket of a free sprite

extern int16_t gridbucketfirst[GRIDBUCKETS];   // first sprite filed in each bucket, -1 when none
extern uint16_t gridbucketcount[GRIDBUCKETS];  // sprites filed in each bucket
extern int16_t gridroamingfirst[SECTORLIMIT];  // first roaming sprite of each sector, -1 when none
extern int16_t gridnext[SPRITELIMIT];          // links of the buckets and roaming lists
extern int16_t gridprev[SPRITELIMIT];
extern int16_t gridbucket[SPRITELIMIT];        // the sprite's bucket, GRIDROAMING or GRIDUNFILED
extern int32_t gridcellx[SPRITELIMIT];         // the cell a filed sprite was filed by
extern int32_t gridcelly[SPRITELIMIT];
extern int16_t gridsector[SPRITELIMIT];        // the sector list the sprite is counted in
extern uint64_t sectorlistrank[SPRITELIMIT];   // larger the nearer the head of its sector list
// Ranks stay below this: reaching it (after 2^41 list moves) renumbers them from the lists.
constexpr uint64_t GRIDRANKLIMIT = uint64_t{1} << 41;
extern uint16_t sectorspritecount[SECTORLIMIT];  // sprites in each sector list

// Whether collision may ask the grid; false makes every question walk the sector lists (the
// tests and the benchmark compare the two).
extern bool spritegridenabled;
// Whether the grid holds every sprite where its fields say it is: set by refreshspritegrid and
// cleared by releasespritegrid. Between the two, whoever moves a sprite or makes it roam calls
// notespritemoved; outside, sprite fields may be written freely.
extern bool spritegridcurrent;

// The bucket of a cell.
inline int gridbucketof(int64_t cellx, int64_t celly) {
    return static_cast<int>((cellx & (GRIDSIDE - 1)) | ((celly & (GRIDSIDE - 1)) * GRIDSIDE));
}

// Whether the sprite is filed by position rather than roaming.
inline bool gridfilesbyposition(const SpriteRec &s) {
    return (s.flags & SPRITE_KINDMASK) == SPRITE_KIND_FACE && s.clipradius <= GRIDSMALLCLIP;
}

// Empties the grid: every sprite unfiled, every sector list empty.
void resetspritegrid();

// The sprite has just been put at the head of its sector list: it takes the newest rank and is
// filed by its fields as they are.
void enterspritegrid(int sprite);

// The sprite has just left the sector list it was counted in.
void leavespritegrid(int sprite);

// After the sector lists were written wholesale (a loaded game): ranks, counts and filing from
// the lists as they stand. Leaves the grid not current.
void rebuildspritegrid();

// Refiles every listed sprite whose cell or roaming changed, and makes the grid current unless
// it is disabled.
void refreshspritegrid();

// Ends the time the grid is current. Builds with checks stop the program when a sprite was
// moved or made to roam without notespritemoved, or a rank disagrees with its list.
void releasespritegrid();

// The sprite's position, kind or clip radius may have changed: refiles it where its fields now
// say.
void notespritemoved(int sprite);
