// Attribute words and tile placement.
#include "tools/makedata/tileset.h"

#include <utility>

#include "tools/makedata/palettedesign.h"

int32_t tileattribute(int frames, int type, int xoffset, int yoffset, int speed) {
    const uint32_t word = static_cast<uint32_t>(frames & 63) | (static_cast<uint32_t>(type & 3) << 6) |
                          (static_cast<uint32_t>(xoffset & 255) << 8) |
                          (static_cast<uint32_t>(yoffset & 255) << 16) |
                          (static_cast<uint32_t>(speed & 15) << 24);
    return static_cast<int32_t>(word);
}

void puttile(TileSet& tiles, int number, Canvas canvas, int32_t attrib) {
    tiles[number] = TileArt{std::move(canvas), attrib};
}

void putstandingsprite(TileSet& tiles, int number, Canvas canvas) {
    int lowest = -1;
    for (int x = 0; x < canvas.width; x++)
        for (int y = canvas.height - 1; y > lowest; y--)
            if (canvas.get(x, y) != TRANSPARENT) lowest = y;
    const int emptyrows = lowest < 0 ? 0 : canvas.height - 1 - lowest;
    // A positive y offset raises the picture; lowering it by the empty rows lands it on the floor.
    puttile(tiles, number, std::move(canvas), tileattribute(0, ANIM_NONE, 0, -emptyrows, 0));
}
