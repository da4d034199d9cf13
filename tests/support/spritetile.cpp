// The sprite tile's test size, kept for the length of a test.
#include "tests/support/spritetile.h"

#include "world/tiles.h"

SpriteTileSize::SpriteTileSize()
    : savedwidth(tilewidth[SPRITETILE]), savedheight(tileheight[SPRITETILE]), savedattrib(tileattrib[SPRITETILE]) {
    tilewidth[SPRITETILE] = 32;
    tileheight[SPRITETILE] = 32;
    tileattrib[SPRITETILE] = 0;
}

SpriteTileSize::~SpriteTileSize() {
    tilewidth[SPRITETILE] = savedwidth;
    tileheight[SPRITETILE] = savedheight;
    tileattrib[SPRITETILE] = savedattrib;
}
