// Software rasterising of polygons: row edges, flat fills, textured 16-pixel blocks.
#include "render/polygon/softpolygons.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/classic/surface.h"
#include "render/classic/view.h"
#include "render/polygon/planes.h"
#include "render/polygon/polygons.h"
#include "render/polygon/polyview.h"
#include "system/frame.h"
#include "world/palette.h"
#include "world/tiles.h"

int32_t* polydepthbuffer;
int32_t polydepthpitch;
int32_t polydepthheight;

namespace {

constexpr int BLOCK = 16;  // pixels between exact perspective divisions
// The farthest depth a pixel takes: opaque surfaces store a quarter unit beyond their own.
constexpr double FARTHEST = INT32_MAX - 0x4000;

int32_t rowleft[VIEWROWLIMIT + 1], rowright[VIEWROWLIMIT + 1];  // the edge table of one polygon
int32_t columntop[VIEWCOLUMNLIMIT + 1], columnbottom[VIEWCOLUMNLIMIT + 1];  // rows [top, bottom) per column

uint8_t* viewpixels() { return framebase + rowoffsets[viewtop] + viewleft; }

int32_t roundfixed(double x) {
    const double clamped = std::clamp(x, -1e6, 1e6);
    return static_cast<int32_t>((static_cast<int64_t>(clamped * 16384.0) + 8192) >> 14);
}

// Polygons cover the pixel centres within this distance outside their edges. Two surfaces
// meeting along an edge reach it from vertices computed apart (span pieces, merged spans) and
// by rows or by columns, so a centre on the edge itself could fall to neither; with the margin
// both take it, and the one drawn later keeps it.
constexpr double EDGEMARGIN = 1.0 / 256;

// Along an edge from (along a, across a) to (along b, across b), sorted along, the pixels of
// lines first..last - 1 (rows, or columns) get their [low, high) extent across.
void edgeextents(double alonga, double acrossa, double alongb, double acrossb, int32_t first, int32_t last,
                 int32_t* low, int32_t* high) {
    const int32_t from = std::max(first, roundfixed(alonga - EDGEMARGIN));
    const int32_t to = std::min(last, roundfixed(alongb + EDGEMARGIN));
    const double step = (acrossb - acrossa) / (alongb - alonga);
    const double least = std::min(acrossa, acrossb), most = std::max(acrossa, acrossb);
    for (int32_t line = from; line < to; line++) {
        // Lines within the margin beyond an end see the end itself, not the edge run on.
        const double across = std::clamp(acrossa + (line + 0.5 - alonga) * step, least, most);
        low[line] = std::min(low[line], roundfixed(across - EDGEMARGIN));
        high[line] = std::max(high[line], roundfixed(across + EDGEMARGIN));
    }
}

// Lines first..last - 1 (rows when `rows`, else columns) with their [low, high) extent across,
// by the pixel-centre rule with the edge margin; false when no line is covered.
bool buildextents(const double* x, const double* y, int count, bool rows, int32_t* low, int32_t* high,
                  int32_t& first, int32_t& last) {
    const double* along = rows ? y : x;
    const double* across = rows ? x : y;
    double least = along[0], most = along[0];
    for (int i = 1; i < count; i++) {
        least = std::min(least, along[i]);
        most = std::max(most, along[i]);
    }
    first = std::max(0, roundfixed(least - EDGEMARGIN));
    last = std::min(rows ? viewheight : viewwidth, roundfixed(most + EDGEMARGIN));
    if (first >= last) return false;
    for (int32_t line = first; line < last; line++) {
        low[line] = INT32_MAX;
        high[line] = INT32_MIN;
    }
    for (int i = 0; i < count; i++) {
        const int j = i + 1 == count ? 0 : i + 1;
        if (along[i] == along[j]) continue;
        if (along[i] < along[j]) {
            edgeextents(along[i], across[i], along[j], across[j], first, last, low, high);
        } else {
            edgeextents(along[j], across[j], along[i], across[i], first, last, low, high);
        }
    }
    return true;
}

// Rows first..last - 1 with their [left, right) columns; false when no row is covered.
bool buildedges(const double* x, const double* y, int count, int32_t& first, int32_t& last) {
    return buildextents(x, y, count, true, rowleft, rowright, first, last);
}

// Everything the textured loop needs of the surface, set once per polygon.
struct TextureWalk {
    const uint8_t* pixels;
    const uint8_t* shade;
    const uint8_t* blend;
    int32_t width, height;
    int32_t widthwrap, heightwrap;  // powers of two the coordinates wrap at
    bool widthpow2, heightpow2, clamp;
};

inline int32_t texelat(const TextureWalk& t, int64_t u, int64_t v) {
    int32_t column = static_cast<int32_t>(u >> 16), row = static_cast<int32_t>(v >> 16);
    if (t.widthpow2) {
        column &= t.width - 1;
    } else if (t.clamp) {
        column &= t.widthwrap - 1;
        if (column >= t.width) return 255;
    } else {
        column %= t.width;
        if (column < 0) column += t.width;
    }
    row &= t.heightwrap - 1;
    if (!t.heightpow2 && row >= t.height) {
        if (t.clamp) return 255;
        row -= t.height;  // the column holds only `height` texels
    }
    return t.pixels[column * t.height + row];
}

double safedepth(double d) { return d > 1e-9 ? d : 1e-9; }

// The texel of a power-of-two texture: coordinates wrap by masking, in 32 bits.
struct MaskedAddress {
    uint32_t columnmask, rowmask, rowbits;
    int32_t at(uint32_t u, uint32_t v) const {
        return static_cast<int32_t>((((u >> 16) & columnmask) << rowbits) | ((v >> 16) & rowmask));
    }
};

int32_t log2of(int32_t size) {
    int32_t bits = 0;
    while ((1 << (bits + 1)) <= size) bits++;
    return bits;
}

template <int Blend>
inline void putpixel(const uint8_t* __restrict shade, const uint8_t* __restrict blend, int32_t texel, int32_t z,
                     uint8_t* __restrict destination, int32_t* __restrict depth) {
    if constexpr (Blend == METHOD_OPAQUE) {
        *destination = shade[texel];
        *depth = z + 0x4000;
    } else if (texel != 255 && z <= *depth) {
        *depth = z;
        const uint8_t fresh = shade[texel];
        if constexpr (Blend == METHOD_MASKED) {
            *destination = fresh;
        } else if constexpr (Blend == METHOD_TRANSLUCENT) {
            *destination = blend[(*destination << 8) | fresh];
        } else {
            *destination = blend[*destination | (fresh << 8)];
        }
    }
}

template <int Blend, bool PowerOfTwo>
void texturespan(const TextureWalk& t, const TexturePlanes& p, int32_t row, int32_t left, int32_t right,
                 uint8_t* destination, int32_t* depth) {
    const double rowd = p.d.y * row + p.d.c, rowu = p.u.y * row + p.u.c, rowv = p.v.y * row + p.v.c;
    auto exact = [&](int32_t x, int64_t& z, int64_t& u, int64_t& v) {
        const double inverse = 65536.0 / safedepth(p.d.x * x + rowd);
        z = static_cast<int64_t>(std::min(inverse, FARTHEST));
        u = static_cast<int64_t>(std::clamp((p.u.x * x + rowu) * inverse, -1e15, 1e15));
        v = static_cast<int64_t>(std::clamp((p.v.x * x + rowv) * inverse, -1e15, 1e15));
    };
    const MaskedAddress address{static_cast<uint32_t>(t.width - 1), static_cast<uint32_t>(t.height - 1),
                                static_cast<uint32_t>(log2of(t.height))};
    int64_t z, u, v;
    exact(left, z, u, v);
    if (PowerOfTwo && p.d.x == 0.0) {
        // Level with the eye along the row (floors, ceilings, skies, face sprites): one depth,
        // and texture coordinates that step evenly across the whole span.
        const double inverse = 65536.0 / safedepth(rowd);
        const uint32_t du = static_cast<uint32_t>(static_cast<int64_t>(std::clamp(p.u.x * inverse, -1e9, 1e9)));
        const uint32_t dv = static_cast<uint32_t>(static_cast<int64_t>(std::clamp(p.v.x * inverse, -1e9, 1e9)));
        uint32_t uu = static_cast<uint32_t>(u), vv = static_cast<uint32_t>(v);
        const int32_t zi = static_cast<int32_t>(z);
        const uint8_t* __restrict pixels = t.pixels;
        const uint8_t* __restrict shade = t.shade;
        const uint8_t* __restrict blend = t.blend;
        const MaskedAddress a = address;
        if constexpr (Blend == METHOD_OPAQUE) {
            std::fill(depth + left, depth + right, zi + 0x4000);
            for (int32_t x = left; x < right; x++) {
                destination[x] = shade[pixels[a.at(uu, vv)]];
                uu += du;
                vv += dv;
            }
        } else {
            for (int32_t x = left; x < right; x++) {
                putpixel<Blend>(shade, blend, pixels[a.at(uu, vv)], zi, destination + x, depth + x);
                uu += du;
                vv += dv;
            }
        }
        return;
    }
    for (int32_t x = left; x < right;) {
        const int32_t end = std::min(right, x + BLOCK);
        int64_t z1, u1, v1;
        exact(end, z1, u1, v1);
        const int32_t length = end - x;
            // Steps by a shift for whole blocks; only a span's last block divides.
        const int32_t shift = length == BLOCK ? 4 : 0;
        auto stepof = [&](int64_t from, int64_t to) { return shift != 0 ? (to - from) >> shift : (to - from) / length; };
        if constexpr (PowerOfTwo) {
            const int32_t dz = static_cast<int32_t>(stepof(z, z1));
            const uint32_t du = static_cast<uint32_t>(stepof(u, u1)), dv = static_cast<uint32_t>(stepof(v, v1));
            int32_t zi = static_cast<int32_t>(z);
            uint32_t uu = static_cast<uint32_t>(u), vv = static_cast<uint32_t>(v);
            const uint8_t* __restrict pixels = t.pixels;
            const uint8_t* __restrict shade = t.shade;
            const uint8_t* __restrict blend = t.blend;
            const MaskedAddress a = address;
            for (; x < end; x++) {
                putpixel<Blend>(shade, blend, pixels[a.at(uu, vv)], zi, destination + x, depth + x);
                zi += dz;
                uu += du;
                vv += dv;
            }
        } else {
            const int64_t dz = stepof(z, z1), du = stepof(u, u1), dv = stepof(v, v1);
            for (; x < end; x++) {
                putpixel<Blend>(t.shade, t.blend, texelat(t, u, v), static_cast<int32_t>(z), destination + x, depth + x);
                z += dz;
                u += du;
                v += dv;
            }
        }
        z = z1;
        u = u1;
        v = v1;
    }
}

template <int Blend>
void texturerow(const TextureWalk& t, const TexturePlanes& p, int32_t row, int32_t left, int32_t right,
                uint8_t* destination, int32_t* depth) {
    if (t.widthpow2 && t.heightpow2) {
        texturespan<Blend, true>(t, p, row, left, right, destination, depth);
    } else {
        texturespan<Blend, false>(t, p, row, left, right, destination, depth);
    }
}

void flatpolygon(const double* x, const double* y, int count, const uint8_t* shade) {
    int32_t first = 0, last = 0;
    const uint8_t* pixels = tilepixels[surfacetile];
    const uint8_t colour = shade[pixels != nullptr && tilewidth[surfacetile] > 0 && tileheight[surfacetile] > 0 ? pixels[0] : 0];
    if (buildedges(x, y, count, first, last)) {
        uint8_t* origin = viewpixels();
        for (int32_t r = first; r < last; r++) {
            const int32_t left = std::max(0, rowleft[r]), right = std::min(viewwidth, rowright[r]);
            if (left < right) std::memset(origin + (rowoffsets[viewtop + r] - rowoffsets[viewtop]) + left, colour, right - left);
        }
    }
    for (int i = 0; i < count; i++) {
        const int j = i + 1 == count ? 0 : i + 1;
        drawedgeline(static_cast<float>(x[i]), static_cast<float>(y[i]), static_cast<float>(x[j]),
                     static_cast<float>(y[j]), 31);
    }
}

// Columns first..last - 1 with their [top, bottom) rows, by the same rule as the rows of
// buildedges.
bool buildcolumns(const double* x, const double* y, int count, int32_t& first, int32_t& last) {
    return buildextents(x, y, count, false, columntop, columnbottom, first, last);
}

// A surface whose depth and u change only across the screen (an upright wall or panel seen
// without pitch or roll), drawn column by column: one division per column.
template <int Blend>
void texturecolumns(const TextureWalk& t, const TexturePlanes& p, const double* x, const double* y, int count) {
    int32_t first = 0, last = 0;
    if (!buildcolumns(x, y, count, first, last)) return;
    const int32_t base = rowoffsets[viewtop] + viewleft;
    const int32_t pitch = rowoffsets[viewtop + 1] - rowoffsets[viewtop];
    const int64_t limit = int64_t{polydepthpitch} * polydepthheight;
    const uint32_t rowmask = static_cast<uint32_t>(t.height - 1), columnmask = static_cast<uint32_t>(t.width - 1);
    const uint8_t* __restrict shade = t.shade;
    const uint8_t* __restrict blend = t.blend;
    for (int32_t c = first; c < last; c++) {
        const int32_t top = std::max(0, columntop[c]), bottom = std::min(viewheight, columnbottom[c]);
        if (top >= bottom) continue;
        const int64_t start = base + int64_t{top} * pitch + c, end = base + int64_t{bottom - 1} * pitch + c;
        if (start < 0 || end >= limit) continue;
        const double inverse = 65536.0 / safedepth(p.d.x * c + p.d.c);
        const int32_t z = static_cast<int32_t>(std::min(inverse, FARTHEST));
        const int64_t u = static_cast<int64_t>(std::clamp((p.u.x * c + p.u.c) * inverse, -1e15, 1e15));
        const double vrow = (p.v.x * c + p.v.c) * inverse, vstep = p.v.y * inverse;
        uint32_t v = static_cast<uint32_t>(static_cast<int64_t>(std::clamp(vrow + vstep * top, -1e15, 1e15)));
        const uint32_t dv = static_cast<uint32_t>(static_cast<int64_t>(std::clamp(vstep, -1e9, 1e9)));
        const uint8_t* __restrict column = t.pixels + ((static_cast<uint32_t>(u >> 16) & columnmask) * t.height);
        uint8_t* __restrict destination = framebase + start;
        int32_t* __restrict depth = polydepthbuffer + start;
        for (int32_t r = top; r < bottom; r++) {
            putpixel<Blend>(shade, blend, column[(v >> 16) & rowmask], z, destination, depth);
            destination += pitch;
            depth += pitch;
            v += dv;
        }
    }
}

void texturedpolygon(const double* x, const double* y, int count, int32_t method, const uint8_t* shade,
                     TexturePlanes p) {
    if (!fitdepthbuffer()) return;
    int32_t blend = method & METHOD_BLENDMASK;
    if (blend >= METHOD_TRANSLUCENT && blendtable == nullptr) blend = METHOD_MASKED;
    for (ScreenPlane* plane : {&p.d, &p.u, &p.v}) plane->c += 0.5 * (plane->x + plane->y);
    TextureWalk t{};
    t.pixels = tilepixels[surfacetile];
    t.shade = shade;
    t.blend = blendtable;
    t.width = tilewidth[surfacetile];
    t.height = tileheight[surfacetile];
    if (t.pixels == nullptr || t.width <= 0 || t.height <= 0) return;
    t.widthwrap = poweroftwoabove(t.width);
    t.heightwrap = poweroftwoabove(t.height);
    t.widthpow2 = t.widthwrap == t.width;
    t.heightpow2 = t.heightwrap == t.height;
    t.clamp = (method & METHOD_CLAMP) != 0;

    if (p.d.y == 0.0 && p.u.y == 0.0 && t.widthpow2 && t.heightpow2) {
        switch (blend) {
            case METHOD_OPAQUE: texturecolumns<METHOD_OPAQUE>(t, p, x, y, count); break;
            case METHOD_MASKED: texturecolumns<METHOD_MASKED>(t, p, x, y, count); break;
            case METHOD_TRANSLUCENT: texturecolumns<METHOD_TRANSLUCENT>(t, p, x, y, count); break;
            default: texturecolumns<METHOD_REVERSETRANSLUCENT>(t, p, x, y, count); break;
        }
        return;
    }
    int32_t first = 0, last = 0;
    if (!buildedges(x, y, count, first, last)) return;

    const int32_t base = rowoffsets[viewtop] + viewleft;
    const int64_t limit = int64_t{polydepthpitch} * polydepthheight;
    for (int32_t r = first; r < last; r++) {
        const int32_t left = std::max(0, rowleft[r]), right = std::min(viewwidth, rowright[r]);
        if (left >= right) continue;
        const int32_t offset = base + (rowoffsets[viewtop + r] - rowoffsets[viewtop]);
        if (offset < 0 || offset + int64_t{right} > limit) continue;
        uint8_t* destination = framebase + offset;
        int32_t* depth = polydepthbuffer + offset;
        switch (blend) {
            case METHOD_OPAQUE: texturerow<METHOD_OPAQUE>(t, p, r, left, right, destination, depth); break;
            case METHOD_MASKED: texturerow<METHOD_MASKED>(t, p, r, left, right, destination, depth); break;
            case METHOD_TRANSLUCENT: texturerow<METHOD_TRANSLUCENT>(t, p, r, left, right, destination, depth); break;
            default: texturerow<METHOD_REVERSETRANSLUCENT>(t, p, r, left, right, destination, depth); break;
        }
    }
}

}  // namespace

bool fitdepthbuffer() {
    if (polydepthbuffer != nullptr && polydepthpitch == framepitch && polydepthheight == screenheight) return true;
    freedepthbuffer();
    if (framepitch <= 0 || screenheight <= 0) return false;
    polydepthbuffer = static_cast<int32_t*>(std::calloc(static_cast<size_t>(framepitch) * screenheight, sizeof(int32_t)));
    if (polydepthbuffer == nullptr) return false;
    polydepthpitch = framepitch;
    polydepthheight = screenheight;
    return true;
}

void freedepthbuffer() {
    std::free(polydepthbuffer);
    polydepthbuffer = nullptr;
    polydepthpitch = polydepthheight = 0;
}

void drawsoftpolygon(const double* x, const double* y, int count, int32_t method) {
    if (framebase == nullptr || count < 3 || count > POLYVERTEXLIMIT) return;
    const int32_t palette = shadedpalette(surfacepalette);
    if (lookuptables[palette] == nullptr) return;
    const uint8_t* shade = lookuptables[palette] + std::clamp<int32_t>(surfaceshade, 0, shadecount - 1) * 256;
    double mx[POLYVERTEXLIMIT], my[POLYVERTEXLIMIT];
    if (polymirror) {
        for (int i = 0; i < count; i++) {
            mx[i] = viewwidth - x[count - 1 - i];
            my[i] = y[count - 1 - i];
        }
        x = mx;
        y = my;
    }
    if (rendermode == 1) {
        flatpolygon(x, y, count, shade);
        return;
    }
    TexturePlanes planes = polyrotated ? rotateplanes(textureplanes) : textureplanes;
    if (polymirror) {
        for (ScreenPlane* plane : {&planes.d, &planes.u, &planes.v}) {
            plane->c += plane->x * viewwidth;
            plane->x = -plane->x;
        }
    }
    texturedpolygon(x, y, count, method, shade, planes);
}

void drawedgeline(float x0, float y0, float x1, float y1, uint8_t colour) {
    if (framebase == nullptr) return;
    if (y0 < y1 || (y0 == y1 && x0 < x1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (x0 == x1 && y0 == y1) return;
    // Clip the segment to the view's pixel-centre box.
    const double xmax = viewwidth - 0.5, ymax = viewheight - 0.5;
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    auto clipto = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        const double r = q / p;
        if (p < 0.0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clipto(-dx, x0) || !clipto(dx, xmax - x0) || !clipto(-dy, y0) || !clipto(dy, ymax - y0)) return;
    if (t0 > t1) return;
    const double sx = x0 + dx * t0, sy = y0 + dy * t0, ex = x0 + dx * t1, ey = y0 + dy * t1;
    const int64_t steps = std::max(std::llround(std::fabs(ex - sx)), std::llround(std::fabs(ey - sy)));
    int64_t fx = static_cast<int64_t>(sx * 65536.0) + 0x8000, fy = static_cast<int64_t>(sy * 65536.0) + 0x8000;
    const int64_t stepx = steps > 0 ? static_cast<int64_t>((ex - sx) * 65536.0) / steps : 0;
    const int64_t stepy = steps > 0 ? static_cast<int64_t>((ey - sy) * 65536.0) / steps : 0;
    uint8_t* origin = viewpixels();
    for (int64_t i = 0; i <= steps; i++) {
        const int64_t px = fx >> 16, py = fy >> 16;
        if (px >= 0 && px < viewwidth && py >= 0 && py < viewheight) {
            origin[rowoffsets[viewtop + py] - rowoffsets[viewtop] + px] = colour;
        }
        fx += stepx;
        fy += stepy;
    }
}
