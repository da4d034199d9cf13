// Operating tagged sectors: doors, lifts and sliding doors, triggers, and a player's use key.
#pragma once

#include <cstdint>

#include "geometry/nearbytags.h"

// Opens or closes the sector by its tag: 6 door, 7 lift, 8 split door, 9 sliding door on its
// centre lines, 13 swinging doors, 16 sliding door with marked leaves. A door already moving
// turns back. Other tags do nothing.
void usesector(int sector);

// Operates every sector whose `secondarytag` is `tag`, in sector order, then fires the
// turrets of that tag.
void activatetag(int tag);

// What the last use search of any player found; the fountain release reads it.
extern NearTagRec lastuse;

// A player's fountain release and use key for this tick (drinking, doors, switches, pods).
void playeruse(int player);
