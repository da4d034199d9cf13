// Prints the floor under the OpenGL renderer's frame rate: in the context the engine makes for
// a 32-bit mode (run it under Xvfb for GLX, or without a display for SDL's offscreen EGL), the
// cheapest frames that touch every pixel of the screen once — one full-screen textured quad —
// under the states the renderer could draw with: nearest or bilinear and mipmapped filtering,
// with and without depth test and depth writes, blending and the alpha test, modulated by a
// colour or replaced, through fixed function or a fragment program, flat or in perspective;
// and what clears and an empty frame cost. Each frame is finished by OpenGL before the next, as
// the render benchmark does; the cases take turns in short batches, and each figure is a case's
// median batch. Also prints the number of threads the driver runs (llvmpipe reads
// LP_NUM_THREADS). Sizes as WIDTHxHEIGHT, by default 640x480:
//   xvfb-run -a -s '-screen 0 1024x768x24' taskset -c 11-14 bench_glfloor 640x480
// --rounds N draws N rounds instead of 41, and --case TEXT only the cases whose names hold the
// text, for instruction counts of one case over all threads (less those of "empty frame"):
//   xvfb-run -a valgrind --tool=callgrind bench_glfloor --rounds 4 --case 'nearest, fragment'
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/support/driverthreads.h"
#include "render/classic/view.h"
#include "system/glcontext.h"
#include "system/system.h"

namespace {

constexpr int FRAMESPERBATCH = 20;
int rounds = 41;                 // --rounds
const char* chosen = nullptr;    // --case: only the cases whose names hold this text
constexpr int TEXTURESIZE = 64;     // texels per side, as most tiles
constexpr double TEXELSPERPIXEL = 1.0;

enum class Colour { modulate, replace, program };

// One way to draw the quad.
struct FloorCase {
    const char* name;
    GLenum minifying, magnifying;
    GLenum depthfunc;      // 0: no depth test
    bool depthwrite;
    bool blend;            // source alpha blending with the alpha test, as the masked pass
    Colour colour;
    bool perspective;      // the quad leans away like a floor: depth varies across it
    int clears;            // 0: draw the quad; else only clear these buffer bits
};

constexpr GLenum NEAREST = GL_NEAREST, LINEARMIP = GL_LINEAR_MIPMAP_NEAREST, LINEAR = GL_LINEAR;

const FloorCase CASES[] = {
    {"empty frame (glFinish only)", NEAREST, NEAREST, 0, false, false, Colour::modulate, false, -1},
    {"colour clear", NEAREST, NEAREST, 0, false, false, Colour::modulate, false, GL_COLOR_BUFFER_BIT},
    {"depth clear", NEAREST, NEAREST, 0, false, false, Colour::modulate, false, GL_DEPTH_BUFFER_BIT},
    {"colour and depth clear", NEAREST, NEAREST, 0, false, false, Colour::modulate, false,
     GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT},
    {"quad nearest, replace", NEAREST, NEAREST, 0, false, false, Colour::replace, false, 0},
    {"quad nearest, modulate", NEAREST, NEAREST, 0, false, false, Colour::modulate, false, 0},
    {"quad nearest, fragment program", NEAREST, NEAREST, 0, false, false, Colour::program, false, 0},
    {"quad nearest, modulate, perspective", NEAREST, NEAREST, 0, false, false, Colour::modulate, true, 0},
    {"quad nearest, depth always + writes", NEAREST, NEAREST, GL_ALWAYS, true, false, Colour::modulate, false, 0},
    {"quad nearest, depth lequal + writes", NEAREST, NEAREST, GL_LEQUAL, true, false, Colour::modulate, false, 0},
    {"quad nearest, depth lequal, no writes", NEAREST, NEAREST, GL_LEQUAL, false, false, Colour::modulate, false, 0},
    {"quad nearest, blend + alpha test", NEAREST, NEAREST, 0, false, true, Colour::modulate, false, 0},
    {"quad linear, modulate", LINEAR, LINEAR, 0, false, false, Colour::modulate, false, 0},
    {"quad linear mipmap nearest, replace", LINEARMIP, LINEAR, 0, false, false, Colour::replace, false, 0},
    {"quad linear mipmap nearest, modulate", LINEARMIP, LINEAR, 0, false, false, Colour::modulate, false, 0},
    {"quad linear mipmap nearest, fragment program", LINEARMIP, LINEAR, 0, false, false, Colour::program, false, 0},
    {"quad linear mipmap nearest, perspective", LINEARMIP, LINEAR, 0, false, false, Colour::modulate, true, 0},
    {"quad linear mipmap nearest, depth always + writes", LINEARMIP, LINEAR, GL_ALWAYS, true, false, Colour::modulate,
     false, 0},
};

const char* const PROGRAMTEXT =
    "!!ARBfp1.0\n"
    "TEMP texel;\n"
    "TEX texel, fragment.texcoord[0], texture[0], 2D;\n"
    "MUL result.color, texel, fragment.color.x;\n"
    "END\n";

double secondsnow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A texture of noise-like texels with box-filtered mipmaps, so that filtering has work to do.
GLuint maketexture() {
    std::vector<uint8_t> texels(TEXTURESIZE * TEXTURESIZE * 4);
    uint32_t seed = 12345;
    for (uint8_t& texel : texels) {
        seed = seed * 1103515245u + 12345u;
        texel = static_cast<uint8_t>(seed >> 24);
    }
    for (size_t i = 3; i < texels.size(); i += 4) texels[i] = 255;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    int size = TEXTURESIZE;
    for (int level = 0;; level++) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        if (size == 1) break;
        const int half = size / 2;
        std::vector<uint8_t> next(static_cast<size_t>(half) * half * 4);
        for (int y = 0; y < half; y++) {
            for (int x = 0; x < half; x++) {
                for (int c = 0; c < 4; c++) {
                    auto at = [&](int dx, int dy) { return texels[((2 * y + dy) * size + 2 * x + dx) * 4 + c]; };
                    next[(y * half + x) * 4 + c] = static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) >> 2);
                }
            }
        }
        texels.swap(next);
        size = half;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

GLuint makeprogram() {
    if (!glhasfragmentprogram) return 0;
    auto gen = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(SDL_GL_GetProcAddress("glGenProgramsARB"));
    auto bind = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(SDL_GL_GetProcAddress("glBindProgramARB"));
    auto source = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(SDL_GL_GetProcAddress("glProgramStringARB"));
    if (!gen || !bind || !source) return 0;
    GLuint program = 0;
    gen(1, &program);
    bind(GL_FRAGMENT_PROGRAM_ARB, program);
    source(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(PROGRAMTEXT)),
           PROGRAMTEXT);
    return glGetError() == GL_NO_ERROR ? program : 0;
}

void setstate(const FloorCase& c, GLuint program) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(c.minifying));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(c.magnifying));
    if (c.depthfunc != 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(c.depthfunc);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(c.depthwrite ? GL_TRUE : GL_FALSE);
    if (c.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    } else {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, c.colour == Colour::replace ? GL_REPLACE : GL_MODULATE);
    if (c.colour == Colour::program && program != 0) {
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
        reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(SDL_GL_GetProcAddress("glBindProgramARB"))(GL_FRAGMENT_PROGRAM_ARB,
                                                                                             program);
    } else if (program != 0) {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
}

// The quad over the whole viewport, one texel per pixel (about); leaning, its far edge is a
// quarter as deep as the near one, and its texels shrink with depth as a floor's do.
void drawquad(const FloorCase& c, int width, int height) {
    const float s = static_cast<float>(width * TEXELSPERPIXEL / TEXTURESIZE);
    const float t = static_cast<float>(height * TEXELSPERPIXEL / TEXTURESIZE);
    const float far = c.perspective ? 4.0f : 1.0f;  // w of the upper edge
    glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0, 0);
    glVertex4f(-1, -1, 0.5f, 1);
    glTexCoord2f(s, 0);
    glVertex4f(1, -1, 0.5f, 1);
    glTexCoord2f(s * far, t * far);
    glVertex4f(far, far, 0.5f * far, far);
    glTexCoord2f(0, t * far);
    glVertex4f(-far, far, 0.5f * far, far);
    glEnd();
}

void drawframe(const FloorCase& c, int width, int height) {
    if (c.clears > 0) {
        glClear(static_cast<GLbitfield>(c.clears));
    } else if (c.clears == 0) {
        drawquad(c, width, height);
    }
    glFinish();
}

void benchsize(int width, int height) {
    if (setgraphicsmode(0, width, height, 32) != 0 || rendermode != 3) {
        std::printf("%dx%d: no OpenGL context here (run with a display, e.g. under Xvfb)\n", width, height);
        return;
    }
    GLint depthbits = 0, stencilbits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthbits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilbits);
    std::printf("%dx%d on %s, %d driver threads, %d depth bits, %d stencil bits\n", width, height, glrenderer,
                driverthreads(), depthbits, stencilbits);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_FOG);
    glDisable(GL_DITHER);
    glEnable(GL_TEXTURE_2D);
    const GLuint texture = maketexture();
    const GLuint program = makeprogram();
    const double pixels = static_cast<double>(width) * height;
    // The cases take turns, a short batch each per round, so that a spell of other work on the
    // machine slows all of them alike; each case's median batch counts.
    constexpr int CASECOUNT = static_cast<int>(sizeof CASES / sizeof CASES[0]);
    std::vector<double> batches[CASECOUNT];
    for (int round = -1; round < rounds; round++) {
        for (int i = 0; i < CASECOUNT; i++) {
            const FloorCase& c = CASES[i];
            if (c.colour == Colour::program && program == 0) continue;
            if (chosen != nullptr && std::strstr(c.name, chosen) == nullptr) continue;
            setstate(c, program);
            drawframe(c, width, height);
            const double begin = secondsnow();
            for (int frame = 0; frame < FRAMESPERBATCH; frame++) drawframe(c, width, height);
            if (round >= 0) batches[i].push_back((secondsnow() - begin) / FRAMESPERBATCH);
        }
    }
    for (int i = 0; i < CASECOUNT; i++) {
        if (batches[i].empty()) continue;
        std::sort(batches[i].begin(), batches[i].end());
        const double median = batches[i][batches[i].size() / 2], fastest = batches[i][0];
        std::printf("  %-50s %8.1f frames per second, %7.1f us per frame (fastest %7.1f), %.2f ns per pixel\n",
                    CASES[i].name, 1.0 / median, median * 1e6, fastest * 1e6, median * 1e9 / pixels);
    }
    if (program != 0) {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
        GLuint made = program;
        reinterpret_cast<PFNGLDELETEPROGRAMSARBPROC>(SDL_GL_GetProcAddress("glDeleteProgramsARB"))(1, &made);
    }
    glDeleteTextures(1, &texture);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<int, int>> sizes;
    for (int i = 1; i < argc; i++) {
        int width = 0, height = 0;
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc) {
            chosen = argv[++i];
        } else if (std::sscanf(argv[i], "%dx%d", &width, &height) == 2 && width >= 64 && height >= 64 && width <= 1600 &&
                   height <= 1200) {
            sizes.emplace_back(width, height);
        } else {
            std::fprintf(stderr, "bench_glfloor: [--rounds N] [--case TEXT] [WIDTHxHEIGHT ...], sizes from 64x64 to 1600x1200\n");
            return 1;
        }
    }
    if (sizes.empty()) sizes.emplace_back(640, 480);
    startsystem();
    for (const auto& [width, height] : sizes) benchsize(width, height);
    stopsystem();
    return 0;
}
