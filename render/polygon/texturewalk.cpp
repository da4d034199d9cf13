// The walk of a surface's tile: sizes, wrapping and the masks of its texel addresses.
#include "render/polygon/texturewalk.h"

#include "render/polygon/planes.h"
#include "world/tiles.h"

bool maketexturewalk(TextureWalk& t, int32_t tile, const uint8_t* shade, const uint8_t* blend, bool clamp) {
    t = TextureWalk{};
    t.pixels = tilepixels[tile];
    t.shade = shade;
    t.blend = blend;
    t.width = tilewidth[tile];
    t.height = tileheight[tile];
    if (t.pixels == nullptr || t.width <= 0 || t.height <= 0) return false;
    t.widthwrap = poweroftwoabove(t.width);
    t.heightwrap = poweroftwoabove(t.height);
    t.poweroftwo = t.widthwrap == t.width && t.heightwrap == t.height;
    t.clamp = clamp;
    while ((1 << t.rowbits) < t.heightwrap) t.rowbits++;
    t.columnmask = static_cast<uint64_t>(t.widthwrap - 1) << t.rowbits;
    t.rowmask = static_cast<uint32_t>(t.heightwrap - 1);
    // A clamped texture of a width that is not a power of two repeats at the power above,
    // transparent beyond its width.
    t.wraplimit = int64_t{clamp ? t.widthwrap : t.width} << 16;
    return true;
}
