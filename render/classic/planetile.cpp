// Plane tiles.
#include "render/classic/planetile.h"

#include "render/classic/tileuse.h"
#include "world/tiles.h"

namespace {

// Size bits from the art give 2^bits <= size except for one-texel sizes, which get 1; those
// are addressed with no bits so that no span reads past the tile.
int32_t addressablebits(int32_t bits, int32_t size) { return (1 << bits) <= size ? bits : 0; }

}  // namespace

bool prepareplanetile(int32_t tile, bool markanimated, PlaneTileRec& plane) {
    tile = validtile(tile);
    if (!markanimated) {
        // Flat planes judge the plane's own tile before animating it.
        marktileused(tile);
        if (tilewidth[tile] <= 0 || tileheight[tile] <= 0) return false;
    }
    if (tileanimationframes(tileattrib[tile]) != 0) tile = validtile(tile + tileanimoffset(tile));
    if (markanimated) marktileused(tile);
    if (tilewidth[tile] <= 0 || tileheight[tile] <= 0) return false;
    if (tilepixels[tile] == nullptr) fetchtile(tile);
    if (tilepixels[tile] == nullptr) return false;
    plane.tile = tile;
    plane.pixels = tilepixels[tile];
    plane.xbits = addressablebits(tilesizebits[tile] & 15, tilewidth[tile]);
    plane.ybits = addressablebits(tilesizebits[tile] >> 4, tileheight[tile]);
    return true;
}
