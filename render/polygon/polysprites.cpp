// Sprites, masked walls and 2D tiles as polygons.
#include "render/polygon/polysprites.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/heights.h"
#include "render/classic/camera.h"
#include "render/classic/masked.h"
#include "render/classic/rotatetile.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "render/polygon/glview.h"
#include "render/polygon/modeldrawing.h"
#include "render/polygon/models.h"
#include "render/polygon/planes.h"
#include "render/polygon/polygons.h"
#include "render/polygon/polyview.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

// Projects sprites, see-through walls and screen tiles into convex polygons and hands them to
// emitpolygon. Apart from models, each path fills the shared surface variables, then sets
// textureplanes, and emits last, because emitpolygon and the back ends work from those globals
// rather than from arguments. polydrawsprite makes the common checks and picks a helper by
// alignment. Masked walls are cut to the openings of both their sectors, while 2D tiles swap the
// view globals for an unrotated full screen and put them back afterwards. Smaller z is higher
// throughout.
int32_t spritemethod(int32_t flags) {
    if ((flags & SPRITE_TRANSLUCENT) == 0) return METHOD_MASKED | METHOD_CLAMP;
    return ((flags & SPRITE_REVERSETRANS) != 0 ? METHOD_REVERSETRANSLUCENT : METHOD_TRANSLUCENT) | METHOD_CLAMP;
}

// The mask wraps any angle into the 2048 table entries, negative ones too: -512 becomes 1536.
// Callers can therefore add or subtract a quarter turn (512) freely.
double sine(int32_t angle) { return sinetable[angle & 2047] / 16384.0; }

// Only a level, non-sky plane has one height that can cut a sprite with a single row; the panel
// and face code leaves sprites uncut by other planes.
bool flatnonsky(int16_t flags) { return (flags & (PLANE_SKY | PLANE_SLOPED)) == 0; }

// emitpolygon drops polygons that are not clockwise, so a quad whose ends run right to left has
// its left and right corners exchanged. The texture planes depend on screen position alone, so a
// panel seen from behind shows its picture reversed without further work.
void emitquad(double x0, double top0, double x1, double top1, double bottom1, double bottom0, int32_t method) {
    double x[4] = {x0, x1, x1, x0}, y[4] = {top0, top1, bottom1, bottom0};
    if (x1 < x0) {
        std::swap(x[0], x[1]);
        std::swap(x[2], x[3]);
        std::swap(y[0], y[1]);
        std::swap(y[2], y[3]);
    }
    emitpolygon(x, y, 4, method);
}

void drawface(const SpriteRec& sprite, int32_t tile, int32_t method) {
    const CameraPoint p = tocamera(sprite.x, sprite.y);
    const double d = p.depth;
    // Points at depth 1 or nearer are dropped, which also keeps the divisions by d below bounded.
    if (!(d > 1.0)) return;
    const int32_t width = tilewidth[tile], height = tileheight[tile];
    const double sx = sprite.scalex * viewwidth / (160.0 * d);
    const double sy = sprite.scaley * viewwidth / (160.0 * d) * viewaspect / 65536.0;
    double centre = (p.lateral / d + 1.0) * polyhalfwidth - (tilecentrex(tileattrib[tile]) + sprite.offsetx) * sx;
    // An odd width shifts the picture by half a texel, so that the sprite's position falls on a
    // texel boundary: with 5 texels, 2 lie to the left and 3 to the right.
    if ((width & 1) != 0) centre += sx / 2.0;
    const double reference = (sprite.z - camz) * polyheightscale / d + polyhalfheight -
                             (tilecentrey(tileattrib[tile]) + sprite.offsety) * sy;
    const double left = centre - width * sx / 2.0, right = centre + width * sx / 2.0;
    double top = reference - height * sy, bottom = reference;
    if ((sprite.flags & SPRITE_CENTRED) != 0) {
        top = reference - height * sy / 2.0;
        bottom = reference + height * sy / 2.0;
    }
    // The whole picture faces the viewer at one depth, so D is constant over the screen and U and
    // V are simply u and v times that constant.
    const double dc = polyspritedepth / d;
    // The mapping spans slightly more than the drawn edges. At the left edge u is thus just above
    // 0 and at the right edge just below width, so sampling does not step outside the tile.
    const double ul = left - 0.001, ur = right + 0.001, vt = top - 0.001, vb = bottom + 0.001;
    double ux = width / (ur - ul), uc = -ul * ux;
    // Mirroring replaces u by width - u: the slope changes sign and the constant is subtracted
    // from width. The vertical case below does the same with height.
    if ((sprite.flags & SPRITE_MIRRORX) != 0) {
        ux = -ux;
        uc = width - uc;
    }
    double vy = height / (vb - vt), vc = -vt * vy;
    if ((sprite.flags & SPRITE_MIRRORY) != 0) {
        vy = -vy;
        vc = height - vc;
    }
    textureplanes = {{0.0, 0.0, dc}, {ux * dc, 0.0, uc * dc}, {0.0, vy * dc, vc * dc}};
    // The cut to the sector's heights comes after the planes are set, so a sprite reaching into
    // the floor loses its lower rows instead of being squeezed into the remaining space.
    if (sprite.sector >= 0 && sprite.sector < sectortotal) {
        const SectorRec& sector = sectors[sprite.sector];
        if (flatnonsky(sector.ceilingflags)) top = std::max(top, (sector.ceilingheight - camz) * polyheightscale / d + polyhalfheight);
        if (flatnonsky(sector.floorflags)) bottom = std::min(bottom, (sector.floorheight - camz) * polyheightscale / d + polyhalfheight);
    }
    if (top >= bottom) return;
    emitquad(left, top, right, top, bottom, bottom, method);
}

void drawwallpanel(const SpriteRec& sprite, int32_t tile, int32_t method) {
    const int32_t width = tilewidth[tile], height = tileheight[tile];
    int32_t xoffset = tilecentrex(tileattrib[tile]) + sprite.offsetx;
    int32_t yoffset = tilecentrey(tileattrib[tile]) + sprite.offsety;
    // The offsets are measured in the picture, so a mirrored picture needs them negated to keep
    // the same texel at the sprite's position.
    if ((sprite.flags & SPRITE_MIRRORX) != 0) xoffset = -xoffset;
    if ((sprite.flags & SPRITE_MIRRORY) != 0) yoffset = -yoffset;
    // World units per texel along the panel; a scalex of 64 gives 16. The direction (sine(angle),
    // sine(angle - 512)) is at right angles to the sprite's facing.
    const double step = sprite.scalex / 4.0;
    const double dx = sine(sprite.angle) * step, dy = sine(sprite.angle - 512) * step;
    const double sx = sprite.x - dx * (width / 2.0 + xoffset), sy = sprite.y - dy * (width / 2.0 + xoffset);
    const double ex = sx + dx * width, ey = sy + dy * width;
    ClippedLine line{};
    if (!clipline(sx, sy, ex, ey, line)) return;
    // The ends run from left to right on screen only when the panel is seen from its front, so
    // reversed ends mean the back, which a one-sided sprite does not show.
    if (line.x1 < line.x0 && (sprite.flags & SPRITE_ONESIDED) != 0) return;
    // One texel is scaley * 4 units of z. A centred sprite with scaley 64 and height 33 gets 4224
    // + 128 = 4352, or 17 texels below its position, which leaves 16 above it.
    double bottomz = sprite.z - sprite.scaley * yoffset * 4.0;
    if ((sprite.flags & SPRITE_CENTRED) != 0) {
        bottomz += sprite.scaley * height * 2.0;
        if ((height & 1) != 0) bottomz += sprite.scaley * 2.0;
    }
    const double topz = bottomz - sprite.scaley * height * 4.0;
    const double ustart = (sprite.flags & SPRITE_MIRRORX) != 0 ? width : 0.0;
    // v is 0 at topz and grows by 1 per texel height downwards. The division relies on
    // polydrawsprite having turned away a zero scaley. When mirrored, u runs from width to 0.
    setpanelplanes(line, ustart, width - ustart, topz, 1.0 / (sprite.scaley * 4.0), 0.0, false);
    if ((sprite.flags & SPRITE_MIRRORY) != 0) {
        // v from the bottom instead: height - v.
        ScreenPlane& v = textureplanes.v;
        const ScreenPlane& d = textureplanes.d;
        // The planes hold V = v * D, so height - v has to be written as D * height - V,
        // coefficient by coefficient.
        v = {d.x * height - v.x, d.y * height - v.y, d.c * height - v.c};
    }
    double top0 = topz, top1 = topz, bottom0 = bottomz, bottom1 = bottomz;
    if (sprite.sector >= 0 && sprite.sector < sectortotal) {
        const SectorRec& sector = sectors[sprite.sector];
        if (flatnonsky(sector.ceilingflags)) top0 = top1 = std::max(topz, static_cast<double>(sector.ceilingheight));
        if (flatnonsky(sector.floorflags)) bottom0 = bottom1 = std::min(bottomz, static_cast<double>(sector.floorheight));
    }
    // clipline leaves both depths at 1 or more, so these divisions are bounded. Each end has its
    // own rows per unit of z, which gives the panel its perspective.
    const double r0 = polyheightscale / line.c0.depth, r1 = polyheightscale / line.c1.depth;
    auto row = [&](double z, double r) { return (z - camz) * r + polyhalfheight; };
    if (top0 >= bottom0) return;
    emitquad(line.x0, row(top0, r0), line.x1, row(top1, r1), row(bottom1, r1), row(bottom0, r0), method);
}

void drawfloorpanel(const SpriteRec& sprite, int32_t tile, int32_t method) {
    const bool below = (sprite.flags & SPRITE_MIRRORY) != 0;
    // A one-sided panel without the vertical mirror flag shows only from above, and one with it
    // only from below. The test returns early when the camera is on the other side.
    if ((sprite.flags & SPRITE_ONESIDED) != 0 && (sprite.z >= camz) == below) return;
    const int32_t width = tilewidth[tile], height = tileheight[tile];
    int32_t xoffset = tilecentrex(tileattrib[tile]) + sprite.offsetx;
    int32_t yoffset = tilecentrey(tileattrib[tile]) + sprite.offsety;
    if ((sprite.flags & SPRITE_MIRRORX) != 0) xoffset = -xoffset;
    if ((sprite.flags & SPRITE_MIRRORY) != 0) yoffset = -yoffset;
    const double alongx = sine(sprite.angle + 512), alongy = sine(sprite.angle);
    const double acrossx = -alongy, acrossy = alongx;
    const double ux = sprite.scalex / 4.0, vy = sprite.scaley / 4.0;
    // The texel (width / 2 + x offset, height / 2 + y offset) lies at the sprite's position.
    const double u0 = width / 2.0 + xoffset, v0 = height / 2.0 + yoffset;
    // Places a texel in the world: u moves across the sprite's facing and v moves against it, each
    // scaled to world units per texel.
    auto corner = [&](double u, double v, double& x, double& y) {
        x = sprite.x + (u - u0) * ux * acrossx - (v - v0) * vy * alongx;
        y = sprite.y + (u - u0) * ux * acrossy - (v - v0) * vy * alongy;
    };
    double cx[POLYVERTEXLIMIT], cy[POLYVERTEXLIMIT];
    corner(0, 0, cx[0], cy[0]);
    corner(width, 0, cx[1], cy[1]);
    corner(width, height, cx[2], cy[2]);
    corner(0, height, cx[3], cy[3]);
    // Clip in camera space (lateral, depth) against the near plane.
    double lateral[POLYVERTEXLIMIT], depth[POLYVERTEXLIMIT];
    for (int i = 0; i < 4; i++) {
        const CameraPoint p = tocamera(cx[i], cy[i]);
        lateral[i] = p.lateral;
        depth[i] = p.depth;
    }
    // Clipping has to precede the perspective division, because a corner behind the camera would
    // project to the wrong side of the screen. Cutting one corner off the quad leaves five points,
    // so n can exceed 4.
    const int n = clippolygonhalf(lateral, depth, 4, 0.0, 1.0, -1.0);
    if (n < 3) return;
    double x[POLYVERTEXLIMIT], y[POLYVERTEXLIMIT];
    for (int i = 0; i < n; i++) {
        // Points made by the clip should lie at depth 1, but rounding can leave them a little
        // nearer.
        const double d = std::max(depth[i], 1.0);
        x[i] = (lateral[i] / d + 1.0) * polyhalfwidth;
        y[i] = (sprite.z - camz) * polyheightscale / d + polyhalfheight;
    }
    double area = 0.0;
    for (int i = 0; i < n; i++) area += x[i] * y[(i + 1) % n] - x[(i + 1) % n] * y[i];
    // Seen from the other side the corners run counter-clockwise, and emitpolygon would reject
    // them, so the order is turned round.
    if (area < 0.0) {
        std::reverse(x, x + n);
        std::reverse(y, y + n);
    }
    const double ax = 1.0 / ux, ay = 1.0 / vy;
    // These are the inverse of corner(): a world point's offset from the sprite, projected on the
    // across or along direction and divided by the texel size, gives u or v. At the sprite's own
    // position they yield u0 and v0.
    double umap[3] = {acrossx * ax, acrossy * ax, u0 - (sprite.x * acrossx + sprite.y * acrossy) * ax};
    double vmap[3] = {-alongx * ay, -alongy * ay, v0 + (sprite.x * alongx + sprite.y * alongy) * ay};
    if ((sprite.flags & SPRITE_MIRRORX) != 0) {
        for (double& c : umap) c = -c;
        // After the sign change, adding width makes the result width - u.
        umap[2] += width;
    }
    if (!sethorizontalplanes(sprite.z, umap, vmap)) return;
    emitpolygon(x, y, n, method);
}

}  // namespace

void polydrawsprite(int32_t index) {
    if (index < 0 || index >= sortedcount) return;
    const SpriteRec& sprite = *sortedsprites[index];
    // A zero scale must not get further, since the panel code divides by it.
    if (sprite.ownerid < 0 || sprite.scalex == 0 || sprite.scaley == 0) return;
    int32_t tile = validtile(sprite.tile);
    // The animation offset is looked up from a valid tile number, and the sum is checked again
    // because it may land on a different tile.
    tile = validtile(tile + tileanimoffset(tile));
    surfacetile = static_cast<int16_t>(tile);
    surfaceshade = sprite.shade;
    // emitpolygon overwrites surfacepalette with its shaded form, so it has to be set afresh for
    // each surface.
    surfacepalette = sprite.palette;
    surfaceflags = sprite.flags;
    surfacewall = false;
    surfacesky = false;
    const int32_t kind = sprite.flags & SPRITE_KINDMASK;
    const bool model = rendermode == 3 && usemodels != 0 && tilemodel[tile].model >= 0 &&
                       (kind == SPRITE_KIND_FACE || kind == SPRITE_KIND_WALL);
    // A tile bound to a model needs no art of its own.
    if (!model && (tilewidth[tile] <= 0 || tileheight[tile] <= 0)) return;
    // The sprite's own sector supplies the fog, and it is set before the model branch so that
    // models get it as well.
    if (sprite.sector >= 0 && sprite.sector < sectortotal) setsectorfog(sprite.sector);
    if (model) {
        drawmodelsprite(sprite, tile);
        return;
    }
    const int32_t method = spritemethod(sprite.flags);
    switch (sprite.flags & SPRITE_KINDMASK) {
        case SPRITE_KIND_WALL: drawwallpanel(sprite, tile, method); break;
        case SPRITE_KIND_FLOOR: drawfloorpanel(sprite, tile, method); break;
        default: drawface(sprite, tile, method); break;  // voxels are drawn as flat sprites
    }
}

void polydrawmaskedwall(int32_t index) {
    if (index < 0 || index >= maskedwallcount) return;
    const int32_t scan = maskedwalls[index];
    const int32_t s = scansector[scan];
    const WallRec& wall = walls[scanwall[scan]];
    const int32_t n = wall.othersector;
    if (n < 0 || n >= sectortotal) return;
    int32_t tile = wall.maskedtile >= 0 && wall.maskedtile < TILELIMIT ? wall.maskedtile : 0;
    tile = validtile(tile + tileanimoffset(tile));
    surfacetile = static_cast<int16_t>(tile);
    surfaceshade = wall.shade;
    surfacepalette = wall.palette;
    surfaceflags = wall.flags;
    surfacewall = true;
    surfacesky = false;
    // METHOD_CLAMP is left out here, unlike for sprites, so a tile may repeat along the wall.
    int32_t method = METHOD_MASKED;
    if ((wall.flags & WALL_TRANSLUCENT) != 0) {
        method = (wall.flags & WALL_REVERSETRANS) != 0 ? METHOD_REVERSETRANSLUCENT : METHOD_TRANSLUCENT;
    }
    const WallRec& next = walls[wall.nextpoint];
    ClippedLine line{};
    // This drops walls facing away and those without screen width, and so keeps dxline below
    // positive. surfacewall was already raised and must be lowered on this exit too, or it would
    // still be set for the next surface.
    if (!clipline(wall.x, wall.y, next.x, next.y, line) || line.x1 <= line.x0) {
        surfacewall = false;
        return;
    }
    const double r0 = polyheightscale / line.c0.depth, r1 = polyheightscale / line.c1.depth;
    // Heights are sampled at the clipped ends, not at the wall's own points, so they match the
    // depths behind r0 and r1. sectorheightsat is given whole coordinates, hence the rounding.
    const int32_t px0 = static_cast<int32_t>(std::lround(line.wx0)), py0 = static_cast<int32_t>(std::lround(line.wy0));
    const int32_t px1 = static_cast<int32_t>(std::lround(line.wx1)), py1 = static_cast<int32_t>(std::lround(line.wy1));
    int32_t c[4], f[4];
    sectorheightsat(s, px0, py0, c[0], f[0]);
    sectorheightsat(s, px1, py1, c[1], f[1]);
    sectorheightsat(n, px0, py0, c[2], f[2]);
    sectorheightsat(n, px1, py1, c[3], f[3]);
    auto row = [&](int32_t z, double r) { return (z - camz) * r + polyhalfheight; };
    double x[POLYVERTEXLIMIT] = {line.x0, line.x1, line.x1, line.x0};
    // The starting quad is far taller than the screen, so the ceiling and floor lines alone decide
    // its final top and bottom.
    double y[POLYVERTEXLIMIT] = {-1e6, -1e6, 1e6, 1e6};
    int count = 4;
    const double dxline = line.x1 - line.x0;
    // Side 0 is the wall's own sector and side 1 the neighbour, and what survives both is the
    // shared opening.
    for (int side = 0; side < 2 && count >= 3; side++) {
        const double ta = row(c[side * 2], r0), tb = row(c[side * 2 + 1], r1);
        const double ba = row(f[side * 2], r0), bb = row(f[side * 2 + 1], r1);
        const double ts = (tb - ta) / dxline, bs = (bb - ba) / dxline;
        count = clippolygonhalf(x, y, count, -ts, 1.0, -(ta - ts * line.x0));  // below the ceiling
        count = clippolygonhalf(x, y, count, bs, -1.0, ba - bs * line.x0);     // above the floor
    }
    if (count >= 3) {
        const SectorRec& a = sectors[s];
        const SectorRec& b = sectors[n];
        // Because z grows downwards, min picks the higher of the two floors and max the lower of
        // the two ceilings, so the tile is aligned to an edge of the opening.
        const double align = (wall.flags & WALL_ALTALIGN) != 0 ? std::min(a.floorheight, b.floorheight)
                                                              : std::max(a.ceilingheight, b.ceilingheight);
        setwallplanes(line, wall, tile, align, wall.flags, 0.0);
        setsectorfog(s);
        emitpolygon(x, y, count, method);
    }
    surfacewall = false;
}

void polydrawtile2d(const double* cx, const double* cy, int32_t tile, int32_t shade, int32_t palette, uint8_t flags,
                    int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int32_t width = tilewidth[tile], height = tileheight[tile];
    // This return comes before any view value is changed and before begingl2d, so nothing needs
    // undoing.
    if (width <= 0 || height <= 0) return;
    // The whole screen as the view, unrotated, for the length of the call.
    const int32_t saved[6] = {viewleft, viewtop, viewright, viewbottom, viewwidth, viewheight};
    const int32_t savedhalf = halfviewwidth;
    const double savedhalves[2] = {polyhalfwidth, polyhalfheight};
    const bool savedrotated = polyrotated, savedmirror = polymirror;
    const double savedscales[2] = {glxscale, glyscale};
    const double savedturns[4] = {pitchsin, pitchcos, rollsin, rollcos};
    viewleft = viewtop = 0;
    viewright = screenwidth - 1;
    viewbottom = screenheight - 1;
    viewwidth = screenwidth;
    viewheight = screenheight;
    halfviewwidth = screenwidth >> 1;
    polyhalfwidth = screenwidth / 2.0;
    polyhalfheight = screenheight / 2.0;
    polyrotated = polymirror = false;
    glxscale = glyscale = 1.0 / (polyhalfwidth * 1024.0);
    pitchsin = rollsin = 0.0;
    pitchcos = rollcos = 1.0;
    begingl2d();

    // The affine map from the screen to texels through three corners, inside a margin.
    const double margin = 0.0001;
    // The texel values at the first three corners stay a hair inside the tile, so its far edges do
    // not sample at width or height itself.
    const double u[3] = {margin, width - margin, width - margin};
    const bool flipped = (flags & ROTATE_MIRRORY) != 0;
    const double v[3] = {flipped ? height - margin : margin, flipped ? height - margin : margin,
                         flipped ? margin : height - margin};
    const double ax = cx[1] - cx[0], ay = cy[1] - cy[0], bx = cx[2] - cx[0], by = cy[2] - cy[0];
    const double det = ax * by - ay * bx;
    // Corners that lie on one line give no mapping. The drawing is then skipped, but the code
    // still runs on to restore the view and call endgl2d.
    if (det != 0.0) {
        // Solves two equations by Cramer's rule for the change per pixel in x and y, then fits the
        // constant to corner 0. A 64-texel tile drawn upright over 128 pixels gets about 0.5 texel
        // per pixel in x and 0 in y. The fourth corner fits only if the shape is a parallelogram.
        auto solve = [&](const double* value) {
            const double du = value[1] - value[0], dv = value[2] - value[0];
            const double px = (du * by - dv * ay) / det, py = (dv * ax - du * bx) / det;
            return ScreenPlane{px, py, value[0] - px * cx[0] - py * cy[0]};
        };
        // In front of everything the scene left in the software depth buffer; in OpenGL inside
        // the flat projection's depth range.
        const double D = rendermode == 3 ? 1.0 : 16384.0;
        const ScreenPlane up = solve(u), vp = solve(v);
        textureplanes = {{0.0, 0.0, D}, {up.x * D, up.y * D, up.c * D}, {vp.x * D, vp.y * D, vp.c * D}};
        double x[POLYVERTEXLIMIT], y[POLYVERTEXLIMIT];
        for (int i = 0; i < 4; i++) {
            x[i] = cx[i];
            y[i] = cy[i];
        }
        // A mirrored or turned-over tile has counter-clockwise corners. Reversing them satisfies
        // emitpolygon and leaves the picture alone, since the planes are already solved.
        if (det < 0.0) {
            std::reverse(x, x + 4);
            std::reverse(y, y + 4);
        }
        int count = clippolygonhalf(x, y, 4, 1.0, 0.0, -left);
        // The rectangle includes its last column and row, and pixel `right` extends to right + 1:
        // limits of 0 and 319 keep x from 0 to 320.
        count = clippolygonhalf(x, y, count, -1.0, 0.0, right + 1.0);
        count = clippolygonhalf(x, y, count, 0.0, 1.0, -top);
        count = clippolygonhalf(x, y, count, 0.0, -1.0, bottom + 1.0);
        int32_t method = METHOD_MASKED;
        if ((flags & ROTATE_OPAQUE) != 0) {
            method = METHOD_OPAQUE;
        } else if ((flags & ROTATE_TRANSLUCENT) != 0) {
            method = (flags & ROTATE_REVERSEBLEND) != 0 ? METHOD_REVERSETRANSLUCENT : METHOD_TRANSLUCENT;
        }
        surfacetile = static_cast<int16_t>(tile);
        surfaceshade = shade;
        surfacepalette = palette;
        surfaceflags = 0;
        surfacewall = surfacesky = false;
        if (count >= 3) emitpolygon(x, y, count, method | METHOD_CLAMP);
    }

    // The restore must follow emitpolygon, which reads the temporary view, and must cover each
    // value replaced above, or later scene polygons would be projected with the full-screen
    // values.
    viewleft = saved[0];
    viewtop = saved[1];
    viewright = saved[2];
    viewbottom = saved[3];
    viewwidth = saved[4];
    viewheight = saved[5];
    halfviewwidth = savedhalf;
    polyhalfwidth = savedhalves[0];
    polyhalfheight = savedhalves[1];
    polyrotated = savedrotated;
    polymirror = savedmirror;
    glxscale = savedscales[0];
    glyscale = savedscales[1];
    pitchsin = savedturns[0];
    pitchcos = savedturns[1];
    rollsin = savedturns[2];
    rollcos = savedturns[3];
    endgl2d();
}
