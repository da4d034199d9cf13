// Presentation of the 8-bit frame through an SDL renderer: one streaming texture that the frame
// is converted into through a table of 32-bit colours, scaled by the renderer to the window.
#pragma once

#include <SDL.h>

#include <cstdint>

extern SDL_Renderer* framerenderer;  // the 8-bit output's renderer, or null
extern SDL_Texture* frametexture;    // the frame as the renderer shows it, ARGB8888
extern uint32_t palettewords[256];   // each palette entry as an ARGB8888 word
extern SDL_Rect presentrect;         // where the last frame landed in the drawable
extern int32_t vsyncsetting;         // "vsync": non-zero presents in step with the display
extern bool softwarepresent;         // no accelerated renderer: SDL's own (shared memory on X11)
extern bool wideconversion;          // the processor converts eight pixels per step (AVX2)

// The largest whole factor by which a frame fits a drawable; 0 when it does not fit even once.
int32_t integerscale(int32_t drawablewidth, int32_t drawableheight, int32_t framewidth, int32_t frameheight);
// Where the frame goes in the drawable: scaled by the largest whole factor, centred, the rest
// left black; a drawable smaller than the frame gets it shrunk with its aspect kept.
SDL_Rect presentationrect(int32_t drawablewidth, int32_t drawableheight, int32_t framewidth, int32_t frameheight);
// The window size (in the window system's units) a frame opens at: the largest whole scale of
// the frame, in pixels, that fits the desktop area, where one unit is `pixelpercent` / 100
// pixels (100 on ordinary screens, 200 on a doubled high-density one).
void openingwindowsize(int32_t desktopwidth, int32_t desktopheight, int32_t framewidth, int32_t frameheight,
                       int32_t pixelpercent, int32_t* windowwidth, int32_t* windowheight);

// Converts width x height palette indices into 32-bit colours through palettewords.
void convertframe(const uint8_t* source, int32_t sourcepitch, uint32_t* target, int32_t targetpitch, int32_t width,
                  int32_t height);
// Sets palettewords[first .. first + count - 1] from red, green, blue triples.
void setpalettewords(int32_t first, int32_t count, const uint8_t* rgb, int32_t stride);

// Creates the renderer for the game window and a width x height texture; false on failure.
bool createpresentation(int32_t width, int32_t height);
void destroypresentation();
// Converts the frame into the texture and presents it scaled into the window.
void presentframe(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height);
// The drawable as last presented, as a new ARGB8888 surface (the caller frees it), or null.
SDL_Surface* capturepresentation();
// Pixels per window unit times 100 of the game window: 100, or 200 on a doubled display.
int32_t windowpixelpercent();
