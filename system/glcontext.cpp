// The OpenGL context of the true-colour modes and the capabilities it offers.
#include "system/glcontext.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

#include "render/polygon/glprograms.h"
#include "render/polygon/texturecache.h"
#include "system/startup.h"
#include "system/system.h"

// Creates and destroys the OpenGL context of gamewindow and records what the driver offers. SDL
// wants setglattributes called before the window is created; createglcontext then makes the
// context current, sets the basic drawing state, reads the driver's strings and derives the
// capability values from them. The strings are empty rather than null when there is nothing to
// report, so they can be used without a check.
const char* glvendor = "";
const char* glrenderer = "";
const char* glversion = "";
const char* glextensions = "";
float glmaxanisotropy = 1.0f;
bool glhasclamptoedge = false;
bool glhasbgra = false;
bool glhascompression = false;
bool glhasfragmentprogram = false;

SDL_GLContext glcontext = nullptr;

bool hasextension(const char* extensions, const char* name) {
    size_t length = std::strlen(name);
    if (!extensions || length == 0) return false;
    for (const char* at = extensions; (at = std::strstr(at, name)) != nullptr; at += length) {
        // Only whole words count: "GL_EXT_texture" must not be found in "GL_EXT_texture3D". After
        // such a partial hit the search goes on behind it.
        bool startsword = at == extensions || at[-1] == ' ';
        bool endsword = at[length] == ' ' || at[length] == '\0';
        if (startsword && endsword) return true;
    }
    return false;
}

void readglcapabilities(const char* extensions) {
    glhasclamptoedge = hasextension(extensions, "GL_EXT_texture_edge_clamp") ||
                       hasextension(extensions, "GL_SGIS_texture_edge_clamp");
    glhasbgra = hasextension(extensions, "GL_EXT_bgra");
    glhascompression = hasextension(extensions, "GL_ARB_texture_compression");
    glhasfragmentprogram = hasextension(extensions, "GL_ARB_fragment_program");
    // Back to no anisotropy, so that an earlier context's limit does not linger; createglcontext
    // raises it if the extension is there.
    glmaxanisotropy = 1.0f;
}

static const char* glstring(GLenum name) {
    // glGetString gives null on an error, for example without a current context.
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

void setglattributes(int32_t depth, int depthbits) {
    // Depth 16 asks for 5-6-5 bits, depth 15 for 5-5-5 and deeper modes for 8 each.
    int component = depth <= 16 ? 5 : 8;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, component);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, depth == 16 ? 6 : component);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, component);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthbits);
    // Fixed-function calls such as glShadeModel, and the single GL_EXTENSIONS string, do not exist
    // in a core profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

int createglcontext() {
    glcontext = SDL_GL_CreateContext(gamewindow);
    if (!glcontext) {
        errorbox("Can't create GL RC");
        return -1;
    }
    if (SDL_GL_MakeCurrent(gamewindow, glcontext) != 0) {
        errorbox("Can't activate GL RC");
        // Leaves glcontext null after a failure, so a later destroyglcontext finds nothing to
        // delete.
        destroyglcontext();
        return -1;
    }
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glDisable(GL_DITHER);

    resettexturecache();
    glvendor = glstring(GL_VENDOR);
    glrenderer = glstring(GL_RENDERER);
    glversion = glstring(GL_VERSION);
    glextensions = glstring(GL_EXTENSIONS);
    readglcapabilities(glextensions);
    if (hasextension(glextensions, "GL_EXT_texture_filter_anisotropic")) {
        // Stays 1 if the query writes nothing.
        GLfloat maximum = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
        glmaxanisotropy = maximum < 1.0f ? 1.0f : maximum;
    }
    createglprograms();
    return 0;
}

void destroyglcontext() {
    if (glcontext) {
        // The cache and the programs are released while their context still exists; after
        // SDL_GL_DeleteContext there would be none to free them in.
        resettexturecache();
        deleteglprograms();
        SDL_GL_DeleteContext(glcontext);
    }
    glcontext = nullptr;
    // The old pointers belong to the driver and may not outlive the context.
    glvendor = glrenderer = glversion = glextensions = "";
}
