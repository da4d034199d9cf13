// The fragment programs of the OpenGL polygons.
#include "render/polygon/glprograms.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>

#include "system/glcontext.h"

// Compiles the two fragment programs and switches drawing between them and the fixed-function
// pipeline. createglprograms fills glprogramobjects only once both texts are accepted, so entry 0
// alone tells useglprogram and deleteglprograms whether a set exists. programsenabled mirrors the
// GL enable and has to change together with it. The GL entry points are looked up during creation,
// so creation comes before any use.
uint32_t glprogramobjects[GLPROGRAMCOUNT];

namespace {

// Indexed by the GLPROGRAM constants, so the order here must follow theirs. The first text spreads
// the colour's x over all three channels; a tinted colour would lose its green and blue there.
constexpr const char* PROGRAMTEXTS[GLPROGRAMCOUNT] = {
    "!!ARBfp1.0\n"
    "TEMP texel;\n"
    "TEX texel, fragment.texcoord[0], texture[0], 2D;\n"
    "MUL result.color.xyz, texel, fragment.color.x;\n"
    "MUL result.color.w, texel, fragment.color.w;\n"
    "END\n",
    "!!ARBfp1.0\n"
    "TEMP texel;\n"
    "TEX texel, fragment.texcoord[0], texture[0], 2D;\n"
    "MUL result.color, texel, fragment.color;\n"
    "END\n",
};

PFNGLGENPROGRAMSARBPROC genprograms;
PFNGLDELETEPROGRAMSARBPROC deleteprograms;
PFNGLBINDPROGRAMARBPROC bindprogram;
PFNGLPROGRAMSTRINGARBPROC programstring;
bool programsenabled;  // GL_FRAGMENT_PROGRAM_ARB is on

}  // namespace

void createglprograms() {
    // Without this a second call would overwrite the old names and leak their programs.
    deleteglprograms();
    if (!glhasfragmentprogram) return;
    genprograms = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(SDL_GL_GetProcAddress("glGenProgramsARB"));
    deleteprograms = reinterpret_cast<PFNGLDELETEPROGRAMSARBPROC>(SDL_GL_GetProcAddress("glDeleteProgramsARB"));
    bindprogram = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(SDL_GL_GetProcAddress("glBindProgramARB"));
    programstring = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(SDL_GL_GetProcAddress("glProgramStringARB"));
    if (!genprograms || !deleteprograms || !bindprogram || !programstring) return;
    // Kept local until the loop is through, so that a refusal leaves the table at zero and no
    // partial set is ever used.
    GLuint made[GLPROGRAMCOUNT] = {};
    genprograms(GLPROGRAMCOUNT, made);
    for (int i = 0; i < GLPROGRAMCOUNT; i++) {
        bindprogram(GL_FRAGMENT_PROGRAM_ARB, made[i]);
        while (glGetError() != GL_NO_ERROR) continue;  // only this program's errors count
        programstring(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(PROGRAMTEXTS[i])),
                      PROGRAMTEXTS[i]);
        if (glGetError() != GL_NO_ERROR) {
            // The fixed-function pipeline draws the same, only slower.
            std::printf("Fragment program %d refused: %s\n", i,
                        reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB)));
            bindprogram(GL_FRAGMENT_PROGRAM_ARB, 0);
            deleteprograms(GLPROGRAMCOUNT, made);
            return;
        }
    }
    bindprogram(GL_FRAGMENT_PROGRAM_ARB, 0);
    for (int i = 0; i < GLPROGRAMCOUNT; i++) glprogramobjects[i] = made[i];
}

void deleteglprograms() {
    if (glprogramobjects[0] != 0 && deleteprograms) {
        endglprograms();
        GLuint made[GLPROGRAMCOUNT];
        for (int i = 0; i < GLPROGRAMCOUNT; i++) made[i] = glprogramobjects[i];
        deleteprograms(GLPROGRAMCOUNT, made);
    }
    for (uint32_t& object : glprogramobjects) object = 0;
    programsenabled = false;
}

void useglprogram(int32_t program) {
    // A number out of range leaves the pipeline as it is, with whatever program was bound before.
    if (glprogramobjects[0] == 0 || program < 0 || program >= GLPROGRAMCOUNT) return;
    if (!programsenabled) {
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
        programsenabled = true;
    }
    bindprogram(GL_FRAGMENT_PROGRAM_ARB, glprogramobjects[program]);
}

void endglprograms() {
    if (!programsenabled) return;
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    programsenabled = false;
}
