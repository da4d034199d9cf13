// The rows an item of the masked pass may cover, narrowed by the wall clip records of the
// scene: only walls drawn in front of the item hide it.
#pragma once

#include <cstdint>

#include "render/classic/view.h"

// Per view column of the item being drawn: rows itemtop <= y < itembottom.
extern int16_t itemtop[VIEWCOLUMNLIMIT], itembottom[VIEWCOLUMNLIMIT];

// Which test decides whether a wall clip record lies in front of the item.
enum class ClipTest { face, wallsprite, floorsprite, maskedwall };

// The item for the tests: a sprite copy (face, wall and floor sprites, voxel models) or a
// masked wall's scan.
struct MaskedItemRec {
    ClipTest test;
    const struct SpriteRec* sprite;  // sprites
    int32_t depth;                   // sprites: camera-space depth of the position
    int32_t scan;                    // masked walls, and wall sprites (their clipped ends)
};

// Limits itemtop/itembottom over columns x0..x1 to the view's screen limits.
void limittoscreen(int32_t x0, int32_t x1);
// Applies the clip records from the last to the first. False when a record that hides
// everything covers all the item's columns, or when every column ends up closed.
bool applycliprecords(const MaskedItemRec& item, int32_t x0, int32_t x1);
// True when the point lies on the camera's side of the scan wall's line, or on it.
bool pointinfront(int32_t wall, int32_t x, int32_t y);
