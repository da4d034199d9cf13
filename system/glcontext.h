// The OpenGL context of the true-colour modes and the capabilities it offers.
#pragma once

#include <SDL.h>

#include <cstdint>

extern const char* glvendor;      // the implementation's strings, empty without a context
extern const char* glrenderer;
extern const char* glversion;
extern const char* glextensions;
extern float glmaxanisotropy;     // 1 without "GL_EXT_texture_filter_anisotropic"
extern bool glhasclamptoedge;     // "GL_EXT_texture_edge_clamp" or "GL_SGIS_texture_edge_clamp"
extern bool glhasbgra;            // "GL_EXT_bgra"
extern bool glhascompression;     // "GL_ARB_texture_compression"
extern bool glhasfragmentprogram; // "GL_ARB_fragment_program"
extern SDL_GLContext glcontext;   // the context on the game window, or null

// Asks for `depth` bits of colour, double buffering, `depthbits` of depth buffer and the
// compatibility profile; the window created next gets that pixel format.
void setglattributes(int32_t depth, int depthbits);
// Creates the context on the game window (made with the attributes above), sets the initial
// state and reads the capabilities; 0 or -1.
int createglcontext();
void destroyglcontext();
// Whether `name` is a whole word of the space-separated extension list `extensions`.
bool hasextension(const char* extensions, const char* name);
// Sets the capability flags from the extension list.
void readglcapabilities(const char* extensions);
