// OpenGL scene state.
#include "render/polygon/glview.h"

#include <SDL_opengl.h>

#include "render/classic/camera.h"
#include "render/classic/view.h"
#include "render/polygon/glbatch.h"
#include "render/polygon/polyview.h"
#include "system/environment.h"
#include "system/video.h"
#include "world/records.h"

// Sets up the GL viewport, projection, depth and fog state for a scene, and a flat view for 2D
// tiles. setupglview remembers the last window and returns early when it is unchanged, so code
// that alters the viewport or projection on its own clears viewvalid. A scene runs from
// beginglscene, which holds solid polygons, to beginglmaskedpass, which draws them and changes the
// depth rules.
int32_t stereoframe, stereoclears;
int32_t glredbluemode;
int32_t glusetexcompr = 1;
int32_t usemodels = 1;
double glfogdensity;
bool glfogpaused;

namespace {

bool viewvalid;                  // the window below has been set up
int32_t viewset[4];              // left, bottom, width, height of the view set up last
int32_t previousredbluemode;     // glredbluemode at the last scene

bool gl() { return rendermode == 3; }

}  // namespace

void invalidateglview() { viewvalid = false; }

void setupglview() {
    if (!gl()) return;
    // Leaving stereo restores the channels masked for the last eye; entering it restarts the
    // count, so that old colours in the masked channels are cleared from each page.
    if (glredbluemode != previousredbluemode) {
        if (glredbluemode == 0) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            viewvalid = false;
        } else {
            stereoclears = 0;
        }
        previousredbluemode = glredbluemode;
    }
    // Only the window is compared: a change of polyprojection or polyheightscale alone needs
    // invalidateglview.
    const int32_t window[4] = {viewleft, viewbottom, viewwidth, viewheight};
    if (viewvalid && window[0] == viewset[0] && window[1] == viewset[1] && window[2] == viewset[2] &&
        window[3] == viewset[3]) {
        return;
    }
    for (int i = 0; i < 4; i++) viewset[i] = window[i];
    viewvalid = true;
    // OpenGL counts rows from the bottom: with 480 rows, a viewbottom of 439 gives 40.
    glViewport(viewleft, screenheight - viewbottom - 1, viewwidth, viewheight);
    // x and y divide by the third coordinate (w = height * z); depth is 1 - 2 * near / z, so
    // that everything from half the near plane's distance on lies inside the depth range.
    // OpenGL reads the matrix by columns.
    const GLfloat w = static_cast<GLfloat>(viewwidth), h = static_cast<GLfloat>(viewheight);
    const double k = polyprojection * polyheightscale;
    // In a level view the eye's z is depth / (1024 * k), so this is the z of a point at depth 0.5.
    const GLfloat near = static_cast<GLfloat>(k > 0.0 ? 1.0 / (2048.0 * k) : 1e-4);
    const GLfloat projection[16] = {h, 0, 0, 0, 0, w, 0, 0, 0, 0, h, h, 0, 0, -2 * near * h, 0};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Polygons carry their fog in their colours; OpenGL's fog serves models.
    if (nofog == 0) {
        glFogi(GL_FOG_MODE, GL_EXP);
        glFogf(GL_FOG_DENSITY, 1.0f);
        glFogf(GL_FOG_START, 0.0f);
        glFogf(GL_FOG_END, 1.0f);
        const GLfloat colour[4] = {0, 0, 0, 0};
        glFogfv(GL_FOG_COLOR, colour);
    }
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void beginglscene() {
    setupglview();
    glfogpaused = false;
    glholdpolygons = true;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Draw order alone decides among solid polygons, yet their depth is written for the masked
    // pass to test against.
    glDepthFunc(GL_ALWAYS);
    glDepthRange(0.00001, 1.0);
    if (glredbluemode == 0) return;
    stereoframe++;
    if (stereoclears < pagecount) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT);
        stereoclears++;
    }
    const GLint row = screenheight - viewbottom - 1;
    if ((stereoframe & 1) != 0) {
        // For a view 640 wide at left 0 this eye is centred on 312 and the other on 328.
        glViewport(viewleft - 16, row, viewwidth + 16, viewheight);
        glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);
        camx += camsin / 1024;
        camy -= camcos / 1024;
    } else {
        glViewport(viewleft, row, viewwidth + 16, viewheight);
        glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
        camx -= camsin / 1024;
        camy += camcos / 1024;
    }
    viewvalid = false;  // the viewport differs from the remembered one
}

void beginglmaskedpass() {
    // The held polygons must be drawn before the depth function changes. The new range then puts
    // masked surfaces 0.00001 in front of solid ones at equal depth.
    drawglqueue();
    glholdpolygons = false;
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0.0, 0.99999);
}

void setsectorfog(int32_t sector) {
    if (!gl() || nofog != 0 || sector < 0 || sector >= sectortotal) return;
    // The sum wraps at 256: visrange 0 gives a factor of 16, and 240 gives 0, no fog.
    glfogdensity = wallvisibility * static_cast<double>((sectors[sector].visrange + 16) & 255) * 0.00004;
}

void pauseglfog(bool paused) { glfogpaused = paused; }

bool glfogactive() { return gl() && nofog == 0 && !glfogpaused; }

void beginglfog() {
    if (!glfogactive()) return;
    glFogf(GL_FOG_DENSITY, static_cast<GLfloat>(glfogdensity));
    glEnable(GL_FOG);
}

void endglfog() {
    if (nofog == 0) glDisable(GL_FOG);
}

void begingl2d() {
    if (!gl()) return;
    setupglview();
    viewvalid = false;
    glViewport(0, 0, screenwidth, screenheight);
    const GLfloat aspect = screenheight > 0 ? static_cast<GLfloat>(screenwidth) / screenheight : 1.0f;
    // At z = 1 the screen spans x from -1 to 1 and y by 1 / aspect, which is 0.75 either way at
    // 640 by 480.
    const GLfloat projection[16] = {1, 0, 0, 0, 0, aspect, 0, 0, 0, 0, 1.0001f, 1, 0, 0, -0.0001f, 0};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glfogpaused = true;
}

void endgl2d() {
    if (!gl()) return;
    glEnable(GL_DEPTH_TEST);
    glfogpaused = false;
}
