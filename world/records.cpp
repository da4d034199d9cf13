// Storage of the world arrays.
#include "world/records.h"

SectorRec sectors[SECTORLIMIT];
WallRec walls[WALLLIMIT];
SpriteRec sprites[SPRITELIMIT];
int16_t sectortotal;
int16_t walltotal;
