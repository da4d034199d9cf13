// Camera of the current scene.
#include "render/classic/camera.h"

#include "geometry/fixedpoint.h"
#include "render/classic/view.h"
#include "system/timer.h"
#include "world/tables.h"

// Holds the scene's camera and the values setscenecamera derives from it. The view's size, range
// and projection must already be set, because the derived values are computed from them once per
// call.
int32_t camx, camy, camz;
int16_t camangle;
int16_t camsector;
int32_t camsin, camcos;
int32_t camsinrange, camcosrange;
int32_t horizon;
int32_t topclip, bottomclip;
uint8_t* frameorigin;  // set by drawscene once the frame is locked
int32_t drawclock;
int32_t wallvisibility, skyvisibility, spritevisibility, floorvisibility;
int32_t shadedistance = 512;
int32_t skyshadedistance = 512;

void setscenecamera(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horiz, int16_t sector) {
    camx = x;
    camy = y;
    camz = z;
    // Wraps any angle into the 2048 steps of a turn, so -1 becomes 2047 and stays a valid table
    // index.
    camangle = static_cast<int16_t>(angle & 2047);
    camsector = sector;
    camsin = sinetable[camangle];
    // Cosine is sine a quarter turn (512 steps) ahead: angle 1800 reads entry 264.
    camcos = sinetable[(camangle + 512) & 2047];
    camsinrange = mulscale16(camsin, viewrange);
    camcosrange = mulscale16(camcos, viewrange);
    horizon = (viewheight >> 1) + mulscale16(horiz - 100, projyscale);
    topclip = -(horizon * depthscale);
    bottomclip = (viewheight - horizon) * depthscale;
    drawclock = tickcount;
    const int32_t m = mulscale16(projyscale, viewrangeinverse);
    wallvisibility = mulscale16(shadedistance, m);
    skyvisibility = mulscale16(skyshadedistance, m);
    spritevisibility = mulscale16(wallvisibility, viewaspectinverse);
    floorvisibility = mulscale8(spritevisibility, 320);
}
