// Model skins: their pictures as OpenGL textures, made on first use and dropped with the palette.
#pragma once

#include <cstdint>

// The texture of skin `index` of the model, loading it first; 0 when there is none or it cannot
// be loaded (reported once, and the skin is not tried again).
uint32_t getmodelskin(int32_t index, int32_t model);

// Deletes every skin texture; each is made again on its next use.
void deletemodelskins();
