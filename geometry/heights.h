// Floor and ceiling heights at a point, and the neighbouring sector at the next height.
#pragma once

#include <cstdint>

#include "world/records.h"

// z of a sloped plane at (x, y): `height` at the sector's first wall, rising by `slope`
// (1/4096 per unit) across it; `height` itself when the first wall has no length.
int32_t slopedheightat(const SectorRec &room, int32_t height, int16_t slope, int32_t x, int32_t y);

// z of the sector's ceiling or floor at (x, y). A plane without its sloped flag, or one
// whose first wall has no length, is flat at its stored height; a sloped plane rises by its
// slope (1/4096 per unit) across the sector's first wall. Inline: the flat plane, the common
// one, is a load.
inline int32_t ceilingheightat(int sector, int32_t x, int32_t y) {
    const SectorRec &room = sectors[sector];
    if (!(room.ceilingflags & PLANE_SLOPED)) return room.ceilingheight;
    return slopedheightat(room, room.ceilingheight, room.ceilingslope, x, y);
}

inline int32_t floorheightat(int sector, int32_t x, int32_t y) {
    const SectorRec &room = sectors[sector];
    if (!(room.floorflags & PLANE_SLOPED)) return room.floorheight;
    return slopedheightat(room, room.floorheight, room.floorslope, x, y);
}

inline void sectorheightsat(int sector, int32_t x, int32_t y, int32_t &ceilingz, int32_t &floorz) {
    ceilingz = ceilingheightat(sector, x, y);
    floorz = floorheightat(sector, x, y);
}

// Whether neither plane of the sector is sloped, so that its heights are the same everywhere.
inline bool planesflat(int sector) {
    const SectorRec &room = sectors[sector];
    return !((room.ceilingflags | room.floorflags) & PLANE_SLOPED);
}

constexpr int HEIGHT_FLOORS = 1;     // `which`: compare floor heights (otherwise ceilings)
constexpr int HEIGHT_NEXTBELOW = 1;  // `direction`: next greater z (otherwise next smaller z)

// The sector across one of `sector`'s walls whose floor (or ceiling) is the nearest height
// strictly below (greater z) or strictly above (smaller z) `referencez`. Stored heights are
// compared, even for sloped planes; among equal heights the first wall's neighbour wins.
// -1 when no neighbour qualifies or `sector` is not in use.
int neighbourheight(int sector, int32_t referencez, int which, int direction);
