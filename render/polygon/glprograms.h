// Fragment programs for the polygons of the OpenGL back end, where "GL_ARB_fragment_program" is
// offered: the texel times the vertex colour, as fixed-function modulation gives it, without the
// projective texture divide and the inputs a software OpenGL would interpolate for nothing.
// Without the extension the fixed-function pipeline draws the same.
#pragma once

#include <cstdint>

// The texel's colour times the colour's red (shade and fog, the same in all three channels) and
// its alpha times the colour's alpha.
constexpr int32_t GLPROGRAM_SHADED = 0;
// The texel times the whole colour: tinted pictures.
constexpr int32_t GLPROGRAM_COLOURED = 1;
constexpr int GLPROGRAMCOUNT = 2;

extern uint32_t glprogramobjects[GLPROGRAMCOUNT];  // 0 while not made

// Makes the programs in the current context, when the context offers them.
void createglprograms();
// Deletes them before the context goes.
void deleteglprograms();
// Draws with `program` from now on (the fixed-function pipeline when there are no programs);
// endglprograms goes back to the fixed-function pipeline.
void useglprogram(int32_t program);
void endglprograms();
