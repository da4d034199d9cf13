// Checks of the written files through the engine's own loaders. Each returns true when the
// engine reads back exactly what was written, and otherwise says what differs on standard error.
#pragma once

#include <cstdint>

#include "tools/makedata/tileset.h"

bool checktablesfile(const int16_t* sine, const int16_t* arctanhalf, const uint8_t* largefont,
                     const uint8_t* smallfont);
bool checkpalettefile(const uint8_t* palette, const uint8_t* lookup, const uint8_t* blend);
// Registers "stuff.dat" (the second art file lives in it), indexes the art and compares every
// tile's size, attribute word and pixels.
bool checkartfiles(const TileSet& tiles);
bool checkvoxelfiles();
bool checkgameconfig();
