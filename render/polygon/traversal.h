// The polygonal scene: the view polygon, sectors gathered through portals, runs of walls
// drawn front to back as floors, ceilings, walls and sky cut out of the span list.
#pragma once

#include <cstdint>

#include "render/classic/scene.h"

extern double scanleftx[SCANLIMIT], scanrightx[SCANLIMIT];  // screen x of each scan's ends
extern int32_t scenetime, previousscenetime;  // millisecondsnow of this scene and the one before

// Draws the scene of the current camera (render modes 1 to 3).
void polydrawscene();
// Adds the sector, and the sectors behind portals the camera nearly touches, to the scene.
void polygathersector(int32_t sector);
// -1 when the runs share no screen x, else which of their overlapping walls is in front.
int polycompareruns(int32_t a, int32_t b);
// Draws a run's floors, ceilings and walls and gathers the sectors behind its open portals.
void polydrawrun(int32_t run);
