// The sprite lists: every sprite is in one sector list and one status list; free ones in the free lists.
#pragma once

#include <cstdint>

#include "world/records.h"

extern int16_t sectorfirstsprite[SECTORLIMIT + 1];  // head per sector; [SECTORLIMIT] heads the free list
extern int16_t sectornextsprite[SPRITELIMIT];       // links of the sector lists, -1 at the ends
extern int16_t sectorprevsprite[SPRITELIMIT];
extern int16_t statusfirstsprite[STATUSLIMIT + 1];  // head per status; [STATUSLIMIT] heads the free list
extern int16_t statusnextsprite[SPRITELIMIT];       // links of the status lists, -1 at the ends
extern int16_t statusprevsprite[SPRITELIMIT];

// Empties every list: both free lists hold 0 .. SPRITELIMIT - 1 in order, every sprite is free
// and its record cleared.
void resetspritelists();

// Takes the first free sprite into the heads of the status list, then the sector list.
// -1 (nothing allocated) when none is free or a number is outside 0 .. limit - 1.
int addsprite(int sector, int status);

// Returns the sprite to the heads of both free lists; -1 when it is free or not a sprite.
int removesprite(int sprite);

// Relinks the sprite at the head of the new list; 0 without change when already there,
// -1 for a free sprite or a list number outside 0 .. limit - 1.
int movespritetosector(int sprite, int sector);
int movespritetostatus(int sprite, int status);
