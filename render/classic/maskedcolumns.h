// Vertical strips with holes: the columns of masked walls, face sprites and wall sprites,
// drawn between the item's rows with texel 255 left unchanged.
#pragma once

#include <cstdint>

enum class MaskedBlend { none, normal, reverse };

// Draws the current surface over view columns x0..x1 between itemtop and itembottom, from
// per-column scales and texture columns (before panning). Repeating surfaces (masked walls)
// wrap vertically; sprites show nothing outside their tile.
void drawmaskedcolumns(int32_t x0, int32_t x1, const int32_t* scales, const int32_t* texels,
                       bool repeat, MaskedBlend blend);
