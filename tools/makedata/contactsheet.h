// A picture of every tile under the default palette, for reviewing the art without the game.
#pragma once

#include <span>
#include <string>

#include "sound/waveformat.h"
#include "tools/builder/voxelbuilder.h"
#include "tools/makedata/tileset.h"

// Writes a PNG grid: each tile fitted into its cell (small ones enlarged up to 4×), transparent
// texels as a grey checkerboard, and under it the tile number, size and animation frames.
bool writecontactsheet(const std::string& path, const TileSet& tiles, const uint8_t* palette,
                       const uint8_t* largefont);

// Writes a PNG of the shade table: one row of 256 colour swatches per shade level, so the
// ramps and their fade toward black can be checked by eye.
bool writeshadesheet(const std::string& path, const uint8_t* palette, const uint8_t* lookup, int shadelevels);

// Writes a PNG of voxel models seen from the front (+y), the side (+x) and above, each view
// showing the nearest voxel's colour, four pixels per voxel.
bool writevoxelsheet(const std::string& path, std::span<const VoxelGrid> models, const uint8_t* palette);

// Writes a PNG of some tiles through the shade table at levels 0, 6, 12, 18 and 24 (one row
// per tile), to see that the art keeps its look as the renderer darkens it with distance.
bool writeshadedtiles(const std::string& path, const TileSet& tiles, std::span<const int> numbers,
                      const uint8_t* palette, const uint8_t* lookup);

// Writes a PNG of printable ASCII in both built-in fonts, enlarged three times, drawn the way the
// text routine reads the glyph bits.
bool writefontsheet(const std::string& path, const uint8_t* largefont, const uint8_t* smallfont);

// Writes a PNG with one strip per wave: its name, length and loop, and its envelope (the lowest
// and highest sample of every column over time), the loop span shaded.
bool writewavesheet(const std::string& path, std::span<const WaveImage> waves, const uint8_t* largefont);
