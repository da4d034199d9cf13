// Drawing into a tile instead of the screen. Tiles are stored column by column, so the tile is
// drawn as a screen `height` pixels wide and `width` rows tall.
#pragma once

#include <cstdint>

constexpr int TILETARGETLIMIT = 8;  // nesting depth of beginrendertotile

extern int32_t tiletargetdepth;  // nesting of beginrendertotile

// Redirects drawing into the tile's pixels at width x height. Does nothing for a tile without
// pixels, a size the view arrays cannot hold, or when TILETARGETLIMIT levels are open.
void beginrendertotile(int16_t tile, int32_t width, int32_t height);
// Undoes one beginrendertotile; nothing without one.
void endrendertotile();
