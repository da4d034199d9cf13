// Previous values of moving things, so that drawing can place them between two ticks.
#pragma once

#include <cstdint>

#include "world/records.h"

// A sprite's position when it was last remembered.
struct SpritePositionRec {
    int32_t x, y, z;
};

extern SpritePositionRec spriteprevious[SPRITELIMIT];  // per sprite

constexpr int INTERPOLATIONLIMIT = 1024;  // registered values

// One world value that moves smoothly between ticks (a wall coordinate, a sector height).
struct InterpolationRec {
    int32_t *value;
    int32_t previous;  // its value at the start of the tick
    int32_t saved;     // its true current value while a frame draws the in-between one
};

extern InterpolationRec interpolations[INTERPOLATIONLIMIT];
extern int32_t interpolationcount;  // registered entries: 0 .. interpolationcount - 1
extern int32_t interpolationfixedcount;  // entries 0 .. this - 1 belong to the level and stay

// Registers a value with its current value as the previous one and returns its entry; a value
// already registered keeps its entry. -1 when the registry is full.
int registerinterpolation(int32_t *value);

// Ends the level's fixed part of the registry: entries registered from now on can be removed.
void fixinterpolations();

// Removes the value from the part of the registry added after the level's fixed part; the
// last entry takes its place. Values of the fixed part stay.
void removeinterpolation(int32_t *value);

// Remembers every registered value as its previous value; once per world tick.
void rememberinterpolations();

// Saves every registered value and replaces it with previous + (current - previous) * fraction / 65536.
void applyinterpolations(int32_t fraction);

// Puts back the values saved by applyinterpolations.
void restoreinterpolations();

// Remembers the positions of the sprites of status lists 12 down to 0 whose refresh is due at
// this tick count: every tick for status 1, 3, 4, 5 and 8, every 2nd for 6, every 4th for 7
// and 9, every 16th for 10 (staggered by sprite number), never for the others.
void rememberspritepositions(int32_t worldticks);
// The refresh mask of a status list (see above): 0 every tick, 2^k - 1 every 2^k-th, -1 never.
int32_t refreshmask(int status);
