// OpenGL state of a polygonal scene: the view, its depth ranges, red/blue stereo and fog.
#pragma once

#include <cstdint>

extern int32_t stereoframe, stereoclears;  // red/blue stereo: frames drawn, pages cleared
extern int32_t glredbluemode;              // console: alternate frames for red/blue glasses
extern int32_t glusetexcompr;              // console: compressed replacement pictures and skins
extern int32_t usemodels;                  // console: draw sprites as their tiles' models

// Viewport, projection and the fixed state of the scene's view; rebuilt when the view window
// differs from the one last set up.
void setupglview();
// Forgets the view set up last, so that the next setupglview rebuilds it.
void invalidateglview();
// The scene's start: view, depth test and range, stereo; may move the camera for one eye. The
// solid world's polygons are held until the masked pass begins.
void beginglscene();
// Draws the solid world's polygons, then sets the depth comparison and range of the masked
// pass that follows the scene.
void beginglmaskedpass();
extern double glfogdensity;  // fog of the surfaces being drawn, set by setsectorfog
extern bool glfogpaused;     // a sky is being drawn: no fog

// Fog density of the sector's surfaces (OpenGL, unless nofog).
void setsectorfog(int32_t sector);
// Fog off for a sky and back on after it.
void pauseglfog(bool paused);
// Whether the surfaces being drawn are fogged: OpenGL, not nofog, not a sky.
bool glfogactive();
// OpenGL's own fog at the current density around drawing that is not given fogged colours (models).
void beginglfog();
void endglfog();
// The whole screen as a flat view for 2D tiles, and back to the scene's.
void begingl2d();
void endgl2d();
