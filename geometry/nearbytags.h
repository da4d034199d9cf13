// The nearby-tag search: the nearest tagged sector, wall and sprite along a horizontal ray.
#pragma once

#include <cstdint>

// What the search found; -1 where nothing was found.
struct NearTagRec {
    int16_t nearsector;
    int16_t nearwall;
    int16_t nearsprite;
    int32_t neardistance;  // along the ray, to the last find
};

constexpr int NEARTAG_PRIMARY = 1;    // mode bit: look at `primarytag`
constexpr int NEARTAG_SECONDARY = 2;  // mode bit: look at `secondarytag`
constexpr int32_t USERANGE = 1024;    // the reach of a player's use key

// Follows the ray of length `range` from (x, y) at `angle`, at height z, through portals, and
// reports the nearest sector behind a crossed wall, the nearest wall and the nearest sprite
// that carry a tag named by `mode`; every find shortens the ray, so later finds are nearer.
// A sector that is not in use, or a mode of 0 or above 3, finds nothing. Returns 0.
int findnearbytags(int32_t x, int32_t y, int32_t z, int sector, int32_t angle, NearTagRec &near,
                   int32_t range, int mode);
