// Drawing a model frame for a sprite: the interpolated vertices, the model's place and turn in the
// eye space of the world's polygons, and the GL command stream with the skin.
#include "render/polygon/modeldrawing.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "console/osd.h"
#include "render/classic/camera.h"
#include "render/classic/surface.h"
#include "render/polygon/glview.h"
#include "render/polygon/md2format.h"
#include "render/polygon/modelskins.h"
#include "render/polygon/models.h"
#include "render/polygon/polyview.h"
#include "render/polygon/traversal.h"
#include "world/palette.h"
#include "world/tables.h"
#include "world/tiles.h"

// Draws a sprite as a model: drawmodelsprite has the frames chosen, blendvertices unpacks and
// mixes them into modelvertices, loadmodelmatrix places the model, and sendcommands streams the
// buffer to GL by vertex index. The buffer is shared by all models and overwritten at each draw,
// so blending and sending must stay paired. Models go into the same eye space as the polygons, and
// the GL state is put back afterwards to what the masked pass expects.
std::vector<float> modelvertices;

namespace {

constexpr int32_t SPRITE_NEARDEPTH = 1024;  // sprite flag: the model wins depth ties and sits a little nearer
constexpr double MODELUNITS = 16.0;         // world units across per base-factored model unit and sprite scale step
constexpr double ZUNITS = 16.0;             // world z units per world unit across

// A world point in the eye space of the world's polygons: what sendvertex gives the point seen
// at that screen position and depth, through the same pitch, roll and scales.
void worldtoeye(double wx, double wy, double wz, double* eye) {
    const double dx = wx - camx, dy = wy - camy;
    const double lateral = dy * polylatcos - dx * polylatsin, depth = dy * polydepthsin + dx * polydepthcos;
    const double constant = polyprojection * polyheightscale;  // D = constant / depth on every wall
    const double hw = polyhalfwidth;
    // The division by D cancels the one by depth, leaving a result that is linear in the world
    // point plus a constant. loadmodelmatrix depends on this to build a matrix from four points,
    // and a point at depth zero needs no special case.
    const double ex = lateral * hw / constant, ey = (wz - camz) * polyheightscale / constant, ez = hw * depth / constant;
    const double pitched = pitchcos * ey - pitchsin * ez, q = pitchsin * ey + pitchcos * ez;
    const double sx = rollcos * ex - rollsin * pitched, sy = rollcos * pitched + rollsin * ex;
    eye[0] = sx * glxscale;
    eye[1] = -sy * glyscale;
    eye[2] = q / (hw * 1024.0);
}

float framefloat(const uint8_t* at) {
    // Copied bytewise, because a frame's place in the pool need not be a multiple of four.
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The model's vertices between its current and next frame, times its base factor.
void blendvertices(const ModelRec& m) {
    const uint8_t* frames[2] = {&modelpool[m.frameoffset + static_cast<size_t>(m.currentframe) * m.framebytes],
                                &modelpool[m.frameoffset + static_cast<size_t>(m.nextframe) * m.framebytes]};
    float scale[2][3], translate[2][3];
    for (int f = 0; f < 2; f++) {
        for (int axis = 0; axis < 3; axis++) {
            scale[f][axis] = framefloat(frames[f] + axis * 4);
            translate[f][axis] = framefloat(frames[f] + 12 + axis * 4);
        }
    }
    // 0 gives the current frame, 1 the next.
    const float t = m.interpolation;
    for (int32_t v = 0; v < m.vertexcount; v++) {
        for (int axis = 0; axis < 3; axis++) {
            // Each frame has its own scale and translate, so the bytes are unpacked before they
            // are mixed. Byte 100 at scale 0.5 and translate -20 is 30; if the next frame gives
            // 40, t = 0.25 yields 32.5, before the base factor.
            const float a = frames[0][MD2FRAMEHEADERBYTES + v * MD2VERTEXBYTES + axis] * scale[0][axis] + translate[0][axis];
            const float b = frames[1][MD2FRAMEHEADERBYTES + v * MD2VERTEXBYTES + axis] * scale[1][axis] + translate[1][axis];
            modelvertices[static_cast<size_t>(v) * 3 + axis] = (a + (b - a) * t) * m.basefactor;
        }
    }
}

// Model axes (forward, left, up) placed at the sprite, turned by its angle, into eye space.
void loadmodelmatrix(const ModelRec& m, const SpriteRec& sprite, int32_t tile) {
    // A turn has 2048 steps and 512 is a quarter of it, which makes the sine table give the
    // cosine; the mask wraps any angle into the table.
    const double c = sinetable[(sprite.angle + 512) & 2047] / 16384.0, s = sinetable[sprite.angle & 2047] / 16384.0;
    // For m.scale 1 and sprite scales of 64, one model unit is 1024 across and 16384 in z.
    const double across = MODELUNITS * m.scale * sprite.scalex, up = MODELUNITS * ZUNITS * m.scale * sprite.scaley;
    double z = sprite.z;
    // z grows downwards, so this lowers the origin: a tile 64 high at scaley 32 moves it by 4096.
    if ((sprite.flags & SPRITE_CENTRED) != 0) z += tileheight[tile] * sprite.scaley * 2.0;
    double origin[3], ends[3][3];
    // The origin and the tips of the three model axes go through worldtoeye; the differences
    // between tips and origin become the matrix columns and the origin its translation.
    worldtoeye(sprite.x, sprite.y, z, origin);
    worldtoeye(sprite.x + c * across, sprite.y + s * across, z, ends[0]);
    worldtoeye(sprite.x + s * across, sprite.y - c * across, z, ends[1]);
    worldtoeye(sprite.x, sprite.y, z - up, ends[2]);
    GLdouble matrix[16] = {};
    for (int axis = 0; axis < 3; axis++)
        for (int row = 0; row < 3; row++) matrix[axis * 4 + row] = ends[axis][row] - origin[row];
    for (int row = 0; row < 3; row++) matrix[12 + row] = origin[row];
    matrix[15] = 1.0;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(matrix);
}

// Positive counts are strips, negative ones fans: -4 is a fan of four vertices in 12 words. The
// extents scale the coordinates to the part of the texture the skin fills, so 0.75 maps s = 1 to
// 0.75.
void sendcommands(const ModelRec& m, float uextent, float vextent) {
    const auto* words = reinterpret_cast<const int32_t*>(&modelpool[m.commandoffset]);
    int32_t at = 0;
    while (at < m.commandwordcount) {
        const int32_t count = words[at++];
        if (count == 0) break;
        const int32_t vertices = count < 0 ? -count : count;
        glBegin(count > 0 ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN);
        for (int32_t i = 0; i < vertices && at + 2 < m.commandwordcount; i++, at += 3) {
            float st[2];
            std::memcpy(st, &words[at], sizeof st);
            const int32_t index = words[at + 2];
            glTexCoord2f(st[0] * uextent, st[1] * vextent);
            glVertex3fv(&modelvertices[static_cast<size_t>(index) * 3]);
        }
        glEnd();
    }
}

}  // namespace

void drawmodelsprite(const SpriteRec& sprite, int32_t tile) {
    if (tile < 0 || tile >= TILELIMIT || tilemodel[tile].model < 0) return;
    const int32_t model = tilemodel[tile].model;
    if (model >= static_cast<int32_t>(models.size())) return;
    // Sized by the shared limit and not by this model, so the buffer seldom has to grow. If memory
    // runs out, the sprite is skipped before any GL state has changed.
    const size_t needed = static_cast<size_t>(modelvertexlimit) * 3;
    if (modelvertices.size() < needed) {
        try {
            modelvertices.resize(needed);
        } catch (const std::bad_alloc&) {
            OSD_PrintText("ERROR: Not enough memory to allocate %d vertices!\n", modelvertexlimit);
            return;
        }
    }
    // Comes before blendvertices, which reads the model's frame pair and interpolation.
    choosemodelframes(model, tilemodel[tile].frame, sprite.ownerid, scenetime);
    ModelRec& m = models[static_cast<size_t>(model)];
    blendvertices(m);
    loadmodelmatrix(m, sprite, tile);

    const bool neardepth = (sprite.flags & SPRITE_NEARDEPTH) != 0;
    if (neardepth) {
        // The shorter range turns what the masked pass stores as 0.99999 into 0.9999, which brings
        // the model in front of surfaces at its own depth even under GL_LESS.
        glDepthFunc(GL_LESS);
        glDepthRange(0.0, 0.9999);
    }
    glPushAttrib(GL_POLYGON_BIT);
    // A mirrored view reverses the winding, so the front face switches with it; otherwise culling
    // would remove the visible side.
    glFrontFace(polymirror ? GL_CCW : GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const uint32_t skin = getmodelskin(0, model);
    if (skin != 0) {
        glBindTexture(GL_TEXTURE_2D, skin);
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    const int32_t levels = std::max<int32_t>(1, shadecount);
    // The formula of drawglpolygon, so models match the walls around them: shade 8 of 32 levels
    // gives 0.75, and a negative sum gives full brightness.
    const double k = static_cast<double>(levels - std::clamp<int32_t>(surfaceshade + m.shadeoffset, 0, levels)) / levels;
    double alpha = 1.0;
    if ((sprite.flags & SPRITE_TRANSLUCENT) != 0) alpha = (sprite.flags & SPRITE_REVERSETRANS) != 0 ? 0.33 : 0.66;
    const bool skinalpha = skin != 0 && m.skinalpha[0] != 0;
    if (skinalpha || (sprite.flags & SPRITE_TRANSLUCENT) != 0) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    if (skinalpha) {
        // Texels with zero alpha are dropped entirely, so they leave no depth behind to hide what
        // is drawn later.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    glColor4d(k, k, k, alpha);
    // One colour serves the whole model and cannot carry fog per vertex, so OpenGL's own fog is
    // switched on around the commands.
    beginglfog();
    sendcommands(m, skin != 0 ? m.skinextent[0] : 1.0f, skin != 0 ? m.skinextent[1] : 1.0f);
    endglfog();

    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glPopAttrib();
    if (skin == 0) glEnable(GL_TEXTURE_2D);
    if (neardepth) {
        // The same values as in beginglmaskedpass; the two places must stay in step.
        glDepthFunc(GL_LEQUAL);
        glDepthRange(0.0, 0.99999);
    }
    // World polygons are queued in eye space already and need the identity here.
    glLoadIdentity();
}
