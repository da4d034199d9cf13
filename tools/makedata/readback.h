// Checks of the written files through the engine's own loaders. Each returns true when the
// engine reads back exactly what was written, and otherwise says what differs on standard error.
#pragma once

#include <cstdint>
#include <span>

#include "tools/makedata/tileset.h"

bool checktablesfile(const int16_t* sine, const int16_t* arctanhalf, const uint8_t* largefont,
                     const uint8_t* smallfont);
bool checkpalettefile(const uint8_t* palette, const uint8_t* lookup, const uint8_t* blend);
// Builds the game's tinted lookups (17 toward grey, 18 toward blue) from the loaded palette and
// checks that no colour but 255 fades onto the transparent colour.
bool checktintedlookups();
// Registers "stuff.dat" and compares each of its entries, read through the group layer, with the
// loose file of the same name (a name without a loose file is skipped).
bool checkgroupfile(std::span<const char* const> names);
// Indexes the art and compares every tile's size, attribute word and pixels.
bool checkartfiles(const TileSet& tiles);
// Loads "vozuzaro.map" and checks that every tile its sectors, walls and sprites name exists in
// the art just indexed (the game's own render targets excepted).
bool checkleveltiles();
bool checkvoxelfiles();
bool checkgameconfig();
