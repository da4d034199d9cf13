// The definitions file "halvoric.def", the file it includes, the replacement pictures it names
// and "pictures.zip", which holds some of them.
#pragma once

#include <cstdint>

#include "tools/makedata/tileset.h"

constexpr const char* DEFINITIONSFILE = "halvoric.def";
constexpr const char* PICTUREARCHIVE = "pictures.zip";

// Writes the definitions, the loose pictures and the archive into the current directory.
bool writedefinitions(const TileSet& tiles, const uint8_t* palette);

// Registers the archive and loads the definitions through the engine, then checks every record,
// tint, voxel and model binding they make and decodes every replacement picture through the file
// layer against the picture it was made from.
bool checkdefinitions(const TileSet& tiles, const uint8_t* palette);
