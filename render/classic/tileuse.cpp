// Tile use and animation.
#include "render/classic/tileuse.h"

#include "render/classic/camera.h"
#include "resources/cache.h"

// Looks up a tile's current animation step and records drawn tiles, ignoring numbers outside the
// tile range.
uint8_t tilesdrawn[(TILELIMIT + 7) >> 3];

int32_t tileanimoffset(int32_t tile) {
    if (tile < 0 || tile >= TILELIMIT) return 0;
    return tileanimationstep(tileattrib[tile], drawclock);
}

void marktileused(int32_t tile) {
    if (tile < 0 || tile >= TILELIMIT) return;
    // Tile 19 is bit 3 of byte 2.
    tilesdrawn[tile >> 3] |= static_cast<uint8_t>(1 << (tile & 7));
    if (tilelock[tile] < CACHELOCKPERMANENT) tilelock[tile] = 199;
}
