// OpenGL state of a polygonal scene: the view, its depth ranges, stereo and fog.
#pragma once

#include <cstdint>

extern int32_t stereoframe, stereoclears;  // red/blue stereo: frames drawn, pages cleared


// Viewport, projection and the fixed state of the scene's view; rebuilt when the view window
// differs from the one last set up.
void setupglview();
// Forgets the view set up last, so that the next setupglview rebuilds it.
void invalidateglview();
// The scene's start: view, depth test and range, stereo.
void beginglscene();
// The depth comparison and range of the masked pass that follows the scene.
void beginglmaskedpass();
// Fog density of the sector's surfaces (OpenGL, unless nofog).
void setsectorfog(int32_t sector);
// The screen as an orthographic view for 2D tiles, and back to the scene's.
void begingl2d();
void endgl2d();
