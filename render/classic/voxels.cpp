// Voxel model drawing.
#include "render/classic/voxels.h"

#include <algorithm>

#include "geometry/fixedpoint.h"
#include "render/classic/camera.h"
#include "render/classic/maskedclip.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/projection.h"
#include "render/classic/surface.h"
#include "render/classic/voxelslab.h"
#include "system/frame.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/tables.h"
#include "world/tiles.h"
#include "world/voxelformat.h"
#include "world/voxels.h"

int32_t usevoxels = 1;
int32_t novoxmips = 0;

namespace {

constexpr int64_t VOXELFARDEPTH = 1072693248;  // columns at or beyond this are not drawn
constexpr int32_t VOXELFACE_TOP = 16;          // exposed-face bits of a slab
constexpr int32_t VOXELFACE_BOTTOM = 32;

int32_t sine(int32_t angle) { return sinetable[angle & 2047]; }

// Where one model is drawn from: its placement and the camera's view of it.
struct VoxelPlacementRec {
    const uint8_t* level;
    VoxelLevelHeader header;
    int64_t originx, originy;  // the pivot in world units x 65536
    int64_t cosine, sine;      // the model's turn, 14-bit
    int64_t scalex;
    int64_t topz;              // world z of the model's first voxel row, minus the pivot
    int64_t zstep;             // world z per voxel
    const uint8_t* shade;
};

// Camera space of a model point given in 1/256 voxel: depth and lateral, 256 per world unit.
void modeltocamera(const VoxelPlacementRec& p, int64_t mx, int64_t my, int64_t& depth, int64_t& lateral) {
    const int64_t wx = p.originx + (((mx * p.cosine - my * p.sine) * p.scalex) >> 8) - (int64_t{camx} << 16);
    const int64_t wy = p.originy + (((mx * p.sine + my * p.cosine) * p.scalex) >> 8) - (int64_t{camy} << 16);
    depth = (wx * camcosrange + wy * camsinrange) >> 22;
    lateral = (wy * camcos - wx * camsin) >> 22;
}

int64_t projectrow(int64_t z, int64_t depth) {
    return horizon + (z - camz) * projyscale / (32 * depth);
}

void drawcolumn(const VoxelPlacementRec& p, int32_t x, int32_t y) {
    const int64_t cx = int64_t{x} * 256 + 128 - p.header.xpivot;
    const int64_t cy = int64_t{y} * 256 + 128 - p.header.ypivot;
    int64_t centredepth, centrelateral;
    modeltocamera(p, cx, cy, centredepth, centrelateral);
    if (centredepth * 256 <= voxeldistance || centredepth * 256 >= VOXELFARDEPTH) return;

    int64_t neardepth = INT64_MAX, fardepth = 0, left = INT64_MAX, right = INT64_MIN;
    for (int corner = 0; corner < 4; corner++) {
        int64_t depth, lateral;
        modeltocamera(p, cx + ((corner & 1) != 0 ? 128 : -128), cy + ((corner & 2) != 0 ? 128 : -128), depth, lateral);
        if (depth <= 0) return;
        neardepth = std::min(neardepth, depth);
        fardepth = std::max(fardepth, depth);
        const int64_t column = lateral * halfviewwidth / depth + halfviewwidth;
        left = std::min(left, column);
        right = std::max(right, column);
    }
    const int32_t x0 = static_cast<int32_t>(std::clamp<int64_t>(left, 0, viewwidth));
    const int32_t x1 = static_cast<int32_t>(std::clamp<int64_t>(right + 1, 0, viewwidth));
    if (x0 >= x1) return;

    const uint8_t* group = p.level + voxelgroupstart(p.level, x);
    const int32_t start = voxelcolumnstart(p.level, p.header, x, y);
    const int32_t end = voxelcolumnstart(p.level, p.header, x, y + 1);
    for (int32_t offset = start; offset + 3 <= end;) {
        const uint8_t* slab = group + offset;
        const int32_t ztop = slab[0], length = slab[1], faces = slab[2];
        const uint8_t* colours = slab + 3;
        offset += 3 + length;
        if (length == 0) continue;
        const int64_t top = p.topz + ztop * p.zstep, bottom = top + length * p.zstep;
        // The sides facing the camera span the near rows; an exposed top or bottom face seen
        // from above or below extends them to its far edge. A hidden face (a neighbour on it)
        // adds nothing, so inner voxels stay behind the faces that cover them.
        int64_t row1 = projectrow(top, neardepth), row2 = projectrow(bottom, neardepth);
        if ((faces & VOXELFACE_TOP) != 0) row1 = std::min(row1, projectrow(top, fardepth));
        if ((faces & VOXELFACE_BOTTOM) != 0) row2 = std::max(row2, projectrow(bottom, fardepth));
        if (row2 <= row1) continue;
        const uint32_t step = static_cast<uint32_t>((int64_t{length} << 16) / (row2 - row1));
        for (int32_t sx = x0; sx < x1; sx++) {
            const int64_t y1 = std::max<int64_t>(row1, itemtop[sx]);
            const int64_t y2 = std::min<int64_t>(row2, itembottom[sx]);
            if (y1 >= y2) continue;
            const uint32_t position = static_cast<uint32_t>((y1 - row1) * step);
            drawvoxelslabcolumn(position, static_cast<int32_t>(y2 - y1), step, colours, frameorigin + rowoffsets[y1] + sx);
        }
    }
}

}  // namespace

int32_t voxelmodelof(int32_t tile) {
    if (tile >= 0 && tile < TILELIMIT && tilevoxel[tile] >= 0 && tilevoxel[tile] < VOXELMODELLIMIT) {
        return tilevoxel[tile];
    }
    return tile >= 0 && tile < VOXELMODELLIMIT ? tile : -1;
}

void drawvoxelsprite(const SpriteRec& sprite, int32_t tile, int32_t model, int32_t depth) {
    if (model < 0 || model >= VOXELMODELLIMIT || frameorigin == nullptr) return;
    const SectorRec* sector = sprite.sector >= 0 && sprite.sector < sectortotal ? &sectors[sprite.sector] : nullptr;
    surfacevisibility = sectorvisibility(wallvisibility, sector != nullptr ? sector->visrange : 0);
    int64_t distance = ((int64_t{sprite.x} - camx) * camcos + (int64_t{sprite.y} - camy) * camsin) >> 6;
    if (distance < 0) distance = -distance;

    int32_t levelindex = 4;
    const int64_t threshold = int64_t{std::min(sprite.scalex, sprite.scaley)} * 20480;
    for (int32_t i = 0; i < VOXELLEVELLIMIT; i++) {
        if (distance < threshold << i) {
            levelindex = i;
            break;
        }
    }
    if (novoxmips != 0 || voxellevels[model][levelindex] == nullptr) levelindex = 0;
    const uint8_t* level = voxellevels[model][levelindex];
    if (level == nullptr) return;
    const uint8_t* shades = lookuptables[shadedpalette(sprite.palette)];
    if (shades == nullptr) return;

    // The rows and columns the model may cover.
    for (int32_t x = 0; x < viewwidth; x++) {
        itemtop[x] = 0;
        itembottom[x] = static_cast<int16_t>(viewheight);
    }
    limittoscreen(0, viewwidth - 1);
    MaskedItemRec item{ClipTest::face, &sprite, depth, -1};
    if (!applycliprecords(item, 0, viewwidth - 1)) return;

    VoxelPlacementRec p{};
    p.level = level;
    p.header = readvoxelheader(level);
    if (p.header.xsize <= 0 || p.header.ysize <= 0) return;
    const int32_t turn = (sprite.angle + 1536) & 2047;
    p.cosine = sine(turn + 512);
    p.sine = sine(turn);
    p.scalex = sprite.scalex;
    p.originx = int64_t{sprite.x} << 16;
    p.originy = int64_t{sprite.y} << 16;
    int64_t z = sprite.z;
    if ((sprite.flags & SPRITE_CENTRED) == 0) z -= int64_t{p.header.zpivot} * sprite.scaley / 64;
    z -= int64_t{tilecentrey(tileattrib[tile]) + sprite.offsety} * sprite.scaley * 4;
    p.topz = z - int64_t{p.header.zpivot} * sprite.scaley / 64;
    p.zstep = int64_t{sprite.scaley} * 4;
    int32_t shadelevel = (mulscale21(static_cast<int32_t>(std::min<int64_t>(distance, INT32_MAX)), surfacevisibility) >> 8) +
                         sprite.shade;
    shadelevel = std::clamp<int32_t>(shadelevel, 0, shadecount - 1);
    p.shade = shades + shadelevel * 256;
    setvoxelslab(pixelbatch.pitch, p.shade);

    // The camera in model columns; farther columns are drawn before nearer ones: the four
    // quadrants around the camera's column, then the four lines through it, then the column.
    const int64_t rx = (int64_t{camx} << 16) - p.originx, ry = (int64_t{camy} << 16) - p.originy;
    const int64_t unit = int64_t{sprite.scalex} * 16384 >> 8;  // world x 65536 per 1/256 voxel x 16384
    int64_t mx = unit != 0 ? (rx * p.cosine + ry * p.sine) / (unit * 16384) : 0;
    int64_t my = unit != 0 ? (ry * p.cosine - rx * p.sine) / (unit * 16384) : 0;
    mx = (mx + p.header.xpivot) >> 8;
    my = (my + p.header.ypivot) >> 8;
    const int32_t xs = p.header.xsize, ys = p.header.ysize;
    const int32_t cx = static_cast<int32_t>(std::clamp<int64_t>(mx, -1, xs));
    const int32_t cy = static_cast<int32_t>(std::clamp<int64_t>(my, -1, ys));
    auto rows = [&](int32_t x) {
        for (int32_t y = 0; y < std::min(cy, ys); y++) drawcolumn(p, x, y);
        for (int32_t y = ys - 1; y > std::max(cy, -1); y--) drawcolumn(p, x, y);
        if (cy >= 0 && cy < ys) drawcolumn(p, x, cy);
    };
    for (int32_t x = 0; x < std::min(cx, xs); x++) rows(x);
    for (int32_t x = xs - 1; x > std::max(cx, -1); x--) rows(x);
    if (cx >= 0 && cx < xs) rows(cx);
    callgameservice();
}
