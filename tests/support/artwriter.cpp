// Writes art files for the tile tests through the engine's own layout writer.
#include "tests/support/artwriter.h"

#include "world/artformat.h"

// Makes tiles whose pixels tell their own position and packs them into an art file. With seed 0,
// pixel (1, 2) is 9; x is the outer loop because pixels are stored by column.
TestTile patterntile(int width, int height, int seed, int32_t attrib) {
    TestTile tile{static_cast<int16_t>(width), static_cast<int16_t>(height), attrib, {}};
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++)
            tile.pixels.push_back(static_cast<uint8_t>((seed + 7 * x + y) % 250));
    return tile;
}

std::vector<uint8_t> artfileimage(int32_t first, const std::vector<TestTile>& tiles) {
    std::vector<ArtTileImage> images;
    // Only pointers to the pixels are gathered, not copies.
    for (const TestTile& tile : tiles)
        images.push_back({tile.width, tile.height, tile.attrib, tile.pixels.data()});
    return encodeartfile(first, images);
}
