// Vertical strips: opaque, masked and translucent texture columns, one or several per call.
#pragma once

#include <cstdint>

// Four adjacent columns drawn by one call: written by the caller before `drawcolumns4` and
// `drawmaskedcolumns4`, which write the positions reached back into `columnpositions`.
extern const uint8_t* columntexels[4];  // first texel of each column
extern const uint8_t* columnshades[4];  // shade row of each column
extern uint32_t columnsteps[4];         // vertical step of each column
extern uint32_t columnpositions[4];     // vertical texture position of each column

// Positions reached by the last `drawtranscolumns2`, for the caller to continue the columns.
extern uint32_t transpositionleft, transpositionright;

// Texel row = position >> shift for the opaque, masked and translucent column routines.
void setcolumnshift(int32_t shift);
void setmaskedcolumnshift(int32_t shift);
void settranscolumnshift(int32_t shift);

// count - 1 + 1 rows downward from dest: pixel = shade[texels[position >> shift]], then
// position += step. Returns the position after the last row; a negative count - 1 draws nothing.
uint32_t drawcolumn(uint32_t step, const uint8_t* shade, int32_t countminus1, uint32_t position,
                    const uint8_t* texels, uint8_t* dest);
// As `drawcolumn`, leaving rows whose texel is 255 unchanged.
uint32_t drawmaskedcolumn(uint32_t step, const uint8_t* shade, int32_t countminus1,
                          uint32_t position, const uint8_t* texels, uint8_t* dest);
// As `drawmaskedcolumn`, blending the shaded texel with the frame pixel.
uint32_t drawtranscolumn(uint32_t step, const uint8_t* shade, int32_t countminus1,
                         uint32_t position, const uint8_t* texels, uint8_t* dest);

// Columns dest .. dest + 3 over count rows from the four-column state.
void drawcolumns4(int32_t count, uint8_t* dest);
void drawmaskedcolumns4(int32_t count, uint8_t* dest);

// Two adjacent translucent masked columns over count rows; the positions reached are left in
// `transpositionleft` and `transpositionright`.
void drawtranscolumns2(uint32_t positionleft, uint32_t positionright, uint32_t stepleft,
                       uint32_t stepright, const uint8_t* texelsleft, const uint8_t* texelsright,
                       const uint8_t* shadeleft, const uint8_t* shaderight, int32_t count,
                       uint8_t* dest);
