// OpenGL polygons: a texture from the cache, shade and fog as a colour factor per vertex, fans
// per repetition and per slice of fog.
#include "render/polygon/glpolygons.h"

#include <algorithm>
#include <cmath>

#include "render/classic/surface.h"
#include "render/polygon/glbatch.h"
#include "render/polygon/glprograms.h"
#include "render/polygon/glview.h"
#include "render/polygon/planes.h"
#include "render/polygon/polygons.h"
#include "render/polygon/polyview.h"
#include "render/polygon/replacements.h"
#include "render/polygon/texturecache.h"
#include "world/palette.h"
#include "world/tiles.h"

namespace {

// Fog is applied per vertex, as a factor of the colour (the fog colour is black). Between two
// vertices the factor is interpolated linearly, while fog falls exponentially with depth: a
// polygon is cut along lines of equal depth into slices short enough that the difference stays
// below half a colour level (x * x / 8 of the nearer end's factor for a slice of x in
// density times depth).
constexpr double FOGSLICE = 0.125;  // density times depth across a slice near the eye; e^(g / 2)
                                    // times that at g, where fog has dimmed the colour already
constexpr int FOGSLICELIMIT = 64;   // slices of one polygon

// What every vertex of one polygon shares.
struct FanLook {
    TexturePlanes planes;
    double width, height;  // texture coordinates per texel: 1 / width, 1 / height
    double red, green, blue, alpha;
    double fogdensity;     // 0: no fog
    uint32_t texture;
    int32_t blend, program;
};

// Depth in eye space of an unrotated screen point (OpenGL divides by it), and its depth factor q.
double eyedepth(const ScreenPlane& d, double x, double y, double& q) {
    q = pitchsin * (y - polyhalfheight) + pitchcos * polyhalfwidth;
    return q / (polyhalfwidth * d.at(x, y)) / 1024.0;
}

// One vertex of the unrotated frame sent through the real (pitched and rolled) view: OpenGL
// divides by the third coordinate, so the eye's own depth factor never appears.
void fillvertex(GLVertexRec& out, const FanLook& look, double x, double y) {
    const TexturePlanes& p = look.planes;
    const double d = p.d.at(x, y);
    const double a = x - polyhalfwidth, b = y - polyhalfheight;
    const double pitched = pitchcos * b - pitchsin * polyhalfwidth;
    double q = 0.0;
    const double z = eyedepth(p.d, x, y, q);
    const double sx = rollcos * a - rollsin * pitched, sy = rollcos * pitched + rollsin * a;
    const double fog = look.fogdensity > 0.0 ? std::exp(-look.fogdensity * std::fabs(z)) : 1.0;
    out.x = static_cast<float>(sx * glxscale / d);
    out.y = static_cast<float>(-sy * glyscale / d);
    out.z = static_cast<float>(z);
    out.s = static_cast<float>(p.u.at(x, y) / d / look.width);
    out.t = static_cast<float>(p.v.at(x, y) / d / look.height);
    out.r = static_cast<float>(look.red * fog);
    out.g = static_cast<float>(look.green * fog);
    out.b = static_cast<float>(look.blue * fog);
    out.a = static_cast<float>(look.alpha);
}

void queuefan(const double* x, const double* y, int count, const FanLook& look) {
    const int32_t first = reserveglfan(count);
    if (first < 0) return;
    int32_t n = 0;
    for (int i = 0; i < count; i++) {
        if (look.planes.d.at(x[i], y[i]) == 0.0) continue;
        fillvertex(glqueuedvertices[first + n++], look, x[i], y[i]);
    }
    queueglfan(look.texture, look.blend, look.program, first, n);
}

// The polygon as one fan, or with fog in slices of nearly equal fog, each one fan.
void queuepiece(const double* x, const double* y, int count, const FanLook& look) {
    if (!(look.fogdensity > 0.0)) {
        queuefan(x, y, count, look);
        return;
    }
    const ScreenPlane& d = look.planes.d;
    double low = 1e300, high = -1e300;
    for (int i = 0; i < count; i++) {
        double q = 0.0;
        const double depth = d.at(x[i], y[i]) > 0.0 ? eyedepth(d, x[i], y[i], q) : -1.0;
        // Behind the eye the fog of the ends is all there is to go by.
        if (!(depth > 0.0) || !(q > 0.0)) {
            queuefan(x, y, count, look);
            return;
        }
        low = std::min(low, look.fogdensity * depth);
        high = std::max(high, look.fogdensity * depth);
    }
    if (high - low <= FOGSLICE * std::exp(low / 2)) {
        queuefan(x, y, count, look);
        return;
    }
    // fog >= g where density * q / (hw * 1024) - g * D >= 0, a line on the screen.
    const double k = look.fogdensity / (polyhalfwidth * 1024.0);
    const double qy = pitchsin, qc = pitchcos * polyhalfwidth - pitchsin * polyhalfheight;
    const double widest = (high - low) / FOGSLICELIMIT;
    double from = low;
    for (int slice = 0; slice < FOGSLICELIMIT && from < high; slice++) {
        const double to = slice + 1 == FOGSLICELIMIT ? high : std::min(high, from + std::max(widest, FOGSLICE * std::exp(from / 2)));
        double px[POLYVERTEXLIMIT], py[POLYVERTEXLIMIT];
        std::copy_n(x, count, px);
        std::copy_n(y, count, py);
        int n = count;
        if (slice > 0) n = clippolygonhalf(px, py, n, -from * d.x, k * qy - from * d.y, k * qc - from * d.c);
        if (to < high) n = clippolygonhalf(px, py, n, to * d.x, to * d.y - k * qy, to * d.c - k * qc);
        if (n >= 3) queuefan(px, py, n, look);
        from = to;
    }
}

}  // namespace

void drawglpolygon(const double* x, const double* y, int count, int32_t method) {
    if (tilepixels[surfacetile] == nullptr) method = (method & ~METHOD_BLENDMASK) | METHOD_MASKED;
    if (surfacesky) method |= METHOD_CLAMP;
    // A palette without a picture of its own borrows palette 0's, and then its texture; the
    // tile art follows the shade table the palette shows now.
    int record = choosereplacement(surfacetile, surfacepalette);
    int32_t texturepalette = tablepalette(surfacepalette);
    if (record >= 0) texturepalette = replacementkeys[record] < TILELIMIT ? 0 : surfacepalette;
    const int32_t entry = gettexture(surfacetile, texturepalette, (method & METHOD_CLAMP) != 0 ? 1 : 0, surfacepalette);
    // A picture that could not be loaded left the tile in its place.
    if (record >= 0 && replacements[record].picturewidth <= 0) record = -1;
    const int32_t width = std::max<int32_t>(1, tilewidth[surfacetile]), height = std::max<int32_t>(1, tileheight[surfacetile]);
    // Texture coordinates are tile texels; a picture spans its own size in the same place.
    const int32_t texturewidth = record >= 0 ? replacements[record].picturewidth : width;
    const int32_t textureheight = record >= 0 ? replacements[record].pictureheight : height;
    const double rx = record >= 0 ? replacements[record].xscale : 1.0, ry = record >= 0 ? replacements[record].yscale : 1.0;
    const double pw = poweroftwoabove(texturewidth) / rx, ph = poweroftwoabove(textureheight) / ry;

    FanLook look{};
    look.planes = textureplanes;
    look.width = pw;
    look.height = ph;
    look.texture = textureobject[entry];
    look.blend = method & METHOD_BLENDMASK;
    look.fogdensity = glfogactive() ? glfogdensity : 0.0;
    const int32_t levels = std::max<int32_t>(1, shadecount);
    const double k = static_cast<double>(levels - std::clamp<int32_t>(surfaceshade, 0, levels)) / levels;
    look.alpha = look.blend == METHOD_TRANSLUCENT ? 0.66 : (look.blend == METHOD_REVERSETRANSLUCENT ? 0.33 : 1.0);
    look.red = look.green = look.blue = k;
    look.program = record >= 0 ? GLPROGRAM_COLOURED : GLPROGRAM_SHADED;
    if (record >= 0) {
        const TintRec& tint = tints[surfacepalette >= 0 && surfacepalette < TINTLIMIT ? surfacepalette : 0];
        look.red = k * tint.red / 255.0;
        look.green = k * tint.green / 255.0;
        look.blue = k * tint.blue / 255.0;
    }

    if (!surfacewall || texturewidth == poweroftwoabove(texturewidth)) {
        queuepiece(x, y, count, look);
        return;
    }
    // A wall whose width is no power of two repeats by pieces, so that the padding of the
    // texture is never sampled.
    double low = 1e300, high = -1e300;
    for (int i = 0; i < count; i++) {
        const double u = textureplanes.u.at(x[i], y[i]) / textureplanes.d.at(x[i], y[i]);
        low = std::min(low, u);
        high = std::max(high, u);
    }
    const double first = std::floor(low / width), last = std::ceil(high / width);
    if (!(last - first < 4096.0)) return;
    const ScreenPlane& u = textureplanes.u;
    const ScreenPlane& d = textureplanes.d;
    for (double i = first; i < last; i++) {
        double px[POLYVERTEXLIMIT], py[POLYVERTEXLIMIT];
        std::copy_n(x, count, px);
        std::copy_n(y, count, py);
        // u >= i * width and u <= (i + 1) * width: U - bound * D on the right side of zero.
        const double lower = i * width, upper = (i + 1) * width;
        int n = clippolygonhalf(px, py, count, u.x - lower * d.x, u.y - lower * d.y, u.c - lower * d.c);
        n = clippolygonhalf(px, py, n, upper * d.x - u.x, upper * d.y - u.y, upper * d.c - u.c);
        if (n < 3) continue;
        look.planes.u = {u.x - lower * d.x, u.y - lower * d.y, u.c - lower * d.c};
        queuepiece(px, py, n, look);
    }
}
