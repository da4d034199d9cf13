// The sprite tile of the small movement maps, at the size the collision tests build on.
#pragma once

#include <cstdint>

constexpr int16_t SPRITETILE = 76;  // the tile the fixture maps' sprites show

// Gives the sprite tile a 32 × 32 size with no centre offsets, whatever other suites left in
// it, and puts back what was there when it goes: a member of a fixture holds it for one test.
class SpriteTileSize {
public:
    SpriteTileSize();
    ~SpriteTileSize();
    SpriteTileSize(const SpriteTileSize&) = delete;
    SpriteTileSize& operator=(const SpriteTileSize&) = delete;

private:
    int16_t savedwidth, savedheight;
    int32_t savedattrib;
};
