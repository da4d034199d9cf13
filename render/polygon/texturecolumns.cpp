// Textured columns: an upright surface seen without pitch or roll (a wall, a face sprite) has
// one depth and one texture column down each screen column, so each column costs one
// division. Columns are walked four at a time where they share rows, writing four neighbouring
// pixels per row.
#include <algorithm>
#include <cstring>

#include "render/classic/view.h"
#include "render/polygon/softedges.h"
#include "render/polygon/softpolygons.h"
#include "render/polygon/texturewalk.h"
#include "system/frame.h"

namespace {

// One screen column of the polygon, from its current row down.
struct ColumnWalk {
    const uint8_t* texels;  // the texture column
    uint8_t* destination;
    int32_t* depth;
    uint32_t v, dv;  // 16.16 row in the texture column, and its step per screen row
    int32_t z;
    int32_t top, bottom;  // the screen rows [top, bottom); empty when top >= bottom
};

// The walk of screen column c, empty when the polygon does not reach into the view there.
ColumnWalk columnwalk(const TextureWalk& t, const TexturePlanes& p, int32_t c, int32_t base, int32_t pitch,
                      int64_t limit) {
    ColumnWalk w{};
    const int32_t top = std::max(0, polycolumntop[c]), bottom = std::min(viewheight, polycolumnbottom[c]);
    if (top >= bottom) return w;
    const int64_t start = base + int64_t{top} * pitch + c, end = base + int64_t{bottom - 1} * pitch + c;
    if (start < 0 || end >= limit) return w;
    const double inverse = 65536.0 / safedepth(p.d.x * c + p.d.c);
    const int64_t u = static_cast<int64_t>(std::clamp((p.u.x * c + p.u.c) * inverse, -1e15, 1e15));
    const double vrow = (p.v.x * c + p.v.c) * inverse, vstep = p.v.y * inverse;
    w.texels = t.pixels + ((static_cast<uint64_t>(static_cast<uint32_t>(u >> 16)) << t.rowbits) & t.columnmask);
    w.destination = framebase + start;
    w.depth = polydepthbuffer + start;
    w.v = static_cast<uint32_t>(static_cast<int64_t>(std::clamp(vrow + vstep * top, -1e15, 1e15)));
    w.dv = static_cast<uint32_t>(static_cast<int64_t>(std::clamp(vstep, -1e9, 1e9)));
    w.z = static_cast<int32_t>(std::min(inverse, FARTHESTDEPTH));
    w.top = top;
    w.bottom = bottom;
    return w;
}

// `rows` rows of one column, leaving the walk at the row below them.
template <int Blend>
void walkcolumn(const TextureWalk& t, ColumnWalk& w, int32_t rows, int32_t pitch) {
    const uint8_t* __restrict texels = w.texels;
    const uint8_t* __restrict shade = t.shade;
    const uint32_t rowmask = t.rowmask, dv = w.dv;
    const int32_t z = w.z;
    uint8_t* __restrict destination = w.destination;
    int32_t* __restrict depth = w.depth;
    uint32_t v = w.v;
    for (int32_t r = 0; r < rows; r++) {
        putpixel<Blend>(shade, t.blend, texels[(v >> 16) & rowmask], z, destination, depth);
        destination += pitch;
        depth += pitch;
        v += dv;
    }
    w.destination = destination;
    w.depth = depth;
    w.v = v;
}

// `rows` rows of four neighbouring columns that all reach them.
template <int Blend>
void walkfourcolumns(const TextureWalk& t, ColumnWalk* w, int32_t rows, int32_t pitch) {
    const uint8_t* __restrict shade = t.shade;
    const uint8_t* __restrict blend = t.blend;
    const uint8_t *__restrict texels0 = w[0].texels, *__restrict texels1 = w[1].texels;
    const uint8_t *__restrict texels2 = w[2].texels, *__restrict texels3 = w[3].texels;
    const Lanes rowmask = Lanes{} + t.rowmask;
    const Lanes dv = {w[0].dv, w[1].dv, w[2].dv, w[3].dv};
    Lanes v = {w[0].v, w[1].v, w[2].v, w[3].v};
    uint8_t* __restrict destination = w[0].destination;
    int32_t* __restrict depth = w[0].depth;
    if constexpr (Blend == METHOD_OPAQUE) {
        const int32_t stored[4] = {w[0].z + 0x4000, w[1].z + 0x4000, w[2].z + 0x4000, w[3].z + 0x4000};
        for (int32_t r = 0; r < rows; r++) {
            const Lanes row = (v >> 16) & rowmask;
            destination[0] = shade[texels0[lowhalf(row, 0)]];
            destination[1] = shade[texels1[lowhalf(row, 1)]];
            destination[2] = shade[texels2[lowhalf(row, 2)]];
            destination[3] = shade[texels3[lowhalf(row, 3)]];
            std::memcpy(depth, stored, sizeof stored);
            destination += pitch;
            depth += pitch;
            v += dv;
        }
    } else {
        const int32_t z0 = w[0].z, z1 = w[1].z, z2 = w[2].z, z3 = w[3].z;
        for (int32_t r = 0; r < rows; r++) {
            const Lanes row = (v >> 16) & rowmask;
            putpixel<Blend>(shade, blend, texels0[lowhalf(row, 0)], z0, destination, depth);
            putpixel<Blend>(shade, blend, texels1[lowhalf(row, 1)], z1, destination + 1, depth + 1);
            putpixel<Blend>(shade, blend, texels2[lowhalf(row, 2)], z2, destination + 2, depth + 2);
            putpixel<Blend>(shade, blend, texels3[lowhalf(row, 3)], z3, destination + 3, depth + 3);
            destination += pitch;
            depth += pitch;
            v += dv;
        }
    }
    for (int i = 0; i < 4; i++) {
        w[i].destination = destination + i;
        w[i].depth = depth + i;
        w[i].v = v[i];
    }
}

template <int Blend>
void columnsof(const TextureWalk& t, const TexturePlanes& p, int32_t first, int32_t last) {
    const int32_t base = rowoffsets[viewtop] + viewleft;
    const int32_t pitch = rowoffsets[viewtop + 1] - rowoffsets[viewtop];
    const int64_t limit = int64_t{polydepthpitch} * polydepthheight;
    for (int32_t c = first; c < last; c += 4) {
        const int32_t count = std::min(4, last - c);
        ColumnWalk w[4];
        int32_t sharedtop = INT32_MIN, sharedbottom = INT32_MAX;
        for (int32_t i = 0; i < count; i++) {
            w[i] = columnwalk(t, p, c + i, base, pitch, limit);
            sharedtop = std::max(sharedtop, w[i].top);
            sharedbottom = std::min(sharedbottom, w[i].bottom);
        }
        if (count < 4 || sharedtop >= sharedbottom) {
            for (int32_t i = 0; i < count; i++) walkcolumn<Blend>(t, w[i], w[i].bottom - w[i].top, pitch);
            continue;
        }
        for (ColumnWalk& one : w) walkcolumn<Blend>(t, one, sharedtop - one.top, pitch);
        walkfourcolumns<Blend>(t, w, sharedbottom - sharedtop, pitch);
        for (ColumnWalk& one : w) walkcolumn<Blend>(t, one, one.bottom - sharedbottom, pitch);
    }
}

}  // namespace

void texturecolumns(const TextureWalk& t, const TexturePlanes& p, const double* x, const double* y, int count,
                    int32_t blend) {
    int32_t first = 0, last = 0;
    if (!buildcolumns(x, y, count, first, last)) return;
    switch (blend) {
        case METHOD_OPAQUE: columnsof<METHOD_OPAQUE>(t, p, first, last); break;
        case METHOD_MASKED: columnsof<METHOD_MASKED>(t, p, first, last); break;
        case METHOD_TRANSLUCENT: columnsof<METHOD_TRANSLUCENT>(t, p, first, last); break;
        default: columnsof<METHOD_REVERSETRANSLUCENT>(t, p, first, last); break;
    }
}
