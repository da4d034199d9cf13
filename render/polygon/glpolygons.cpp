// OpenGL polygons: a texture from the cache, shade as a colour factor, fans per repetition.
#include "render/polygon/glpolygons.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

#include "render/classic/surface.h"
#include "render/polygon/planes.h"
#include "render/polygon/polygons.h"
#include "render/polygon/polyview.h"
#include "render/polygon/replacements.h"
#include "render/polygon/texturecache.h"
#include "world/palette.h"
#include "world/tiles.h"

namespace {

// One vertex of the unrotated frame sent through the real (pitched and rolled) view: OpenGL
// divides by the third coordinate, so the eye's own depth factor never appears.
void sendvertex(double x, double y, double width, double height) {
    const TexturePlanes& p = textureplanes;
    const double d = p.d.at(x, y);
    if (d == 0.0) return;
    const double hw = polyhalfwidth;
    const double a = x - hw, b = y - polyhalfheight;
    const double pitched = pitchcos * b - pitchsin * hw;
    const double q = pitchsin * b + pitchcos * hw;
    const double sx = rollcos * a - rollsin * pitched, sy = rollcos * pitched + rollsin * a;
    glTexCoord2d(p.u.at(x, y) / d / width, p.v.at(x, y) / d / height);
    glVertex3d(sx * glxscale / d, -sy * glyscale / d, q / (hw * d) / 1024.0);
}

void sendfan(const double* x, const double* y, int count, double width, double height) {
    glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < count; i++) sendvertex(x[i], y[i], width, height);
    glEnd();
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
    glBindTexture(GL_TEXTURE_2D, textureobject[entry]);
    // A picture that could not be loaded left the tile in its place.
    if (record >= 0 && replacements[record].picturewidth <= 0) record = -1;
    const int32_t width = std::max<int32_t>(1, tilewidth[surfacetile]), height = std::max<int32_t>(1, tileheight[surfacetile]);
    // Texture coordinates are tile texels; a picture spans its own size in the same place.
    const int32_t texturewidth = record >= 0 ? replacements[record].picturewidth : width;
    const int32_t textureheight = record >= 0 ? replacements[record].pictureheight : height;
    const double rx = record >= 0 ? replacements[record].xscale : 1.0, ry = record >= 0 ? replacements[record].yscale : 1.0;
    const double pw = poweroftwoabove(texturewidth) / rx, ph = poweroftwoabove(textureheight) / ry;

    const int32_t blend = method & METHOD_BLENDMASK;
    if (blend == METHOD_OPAQUE) {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    } else {
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    }
    const int32_t levels = std::max<int32_t>(1, shadecount);
    const double k = static_cast<double>(levels - std::clamp<int32_t>(surfaceshade, 0, levels)) / levels;
    const double alpha = blend == METHOD_TRANSLUCENT ? 0.66 : (blend == METHOD_REVERSETRANSLUCENT ? 0.33 : 1.0);
    if (record >= 0) {
        const TintRec& tint = tints[surfacepalette >= 0 && surfacepalette < TINTLIMIT ? surfacepalette : 0];
        glColor4d(k * tint.red / 255.0, k * tint.green / 255.0, k * tint.blue / 255.0, alpha);
    } else {
        glColor4d(k, k, k, alpha);
    }

    if (!surfacewall || texturewidth == poweroftwoabove(texturewidth)) {
        sendfan(x, y, count, pw, ph);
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
    const TexturePlanes saved = textureplanes;
    for (double i = first; i < last; i++) {
        double px[POLYVERTEXLIMIT], py[POLYVERTEXLIMIT];
        std::copy_n(x, count, px);
        std::copy_n(y, count, py);
        // u >= i * width and u <= (i + 1) * width: U - bound * D on the right side of zero.
        const ScreenPlane& u = saved.u;
        const ScreenPlane& d = saved.d;
        const double lower = i * width, upper = (i + 1) * width;
        int n = clippolygonhalf(px, py, count, u.x - lower * d.x, u.y - lower * d.y, u.c - lower * d.c);
        n = clippolygonhalf(px, py, n, upper * d.x - u.x, upper * d.y - u.y, upper * d.c - u.c);
        if (n < 3) continue;
        textureplanes.u = {u.x - lower * d.x, u.y - lower * d.y, u.c - lower * d.c};
        sendfan(px, py, n, pw, ph);
        textureplanes = saved;
    }
}
