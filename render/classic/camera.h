// The camera of the current scene and the values derived from it once per scene.
#pragma once

#include <cstdint>

extern int32_t camx, camy, camz;  // camera position; z grows downward
extern int16_t camangle;          // 0..2047
extern int16_t camsector;         // sector the scene is drawn from
extern int32_t camsin, camcos;    // sine and cosine of camangle, 14-bit fractions
extern int32_t camsinrange, camcosrange;  // the same scaled by viewrange (16.16)
extern int32_t horizon;           // view row of the horizon
extern int32_t topclip, bottomclip;  // heights (x 128) reaching the top and bottom view edge at unit depth
extern uint8_t* frameorigin;      // first byte of the view in the frame
extern int32_t drawclock;         // tickcount at the scene's start; every tile animation uses it
extern int32_t wallvisibility, skyvisibility, spritevisibility, floorvisibility;  // distance shading
extern int32_t shadedistance;     // set by the game: the larger, the faster surfaces darken
extern int32_t skyshadedistance;  // the same for skies

// Sets the camera and the per-scene values of a scene seen from it (horiz 100 looks level).
void setscenecamera(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horiz, int16_t sector);
