// The start of the tests that draw or play the default data set's demo level: its tables,
// palette, art and map read in its own directory, an 8-bit frame in memory for the renderers,
// frames saved as pictures, and camera places picked from the level's sectors.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "world/mapfile.h"

// Enters the data set's directory, keeping the one the test ran in in `previous` to go back to,
// and reads the tables, the palette and the tile art there; fails the test when one is missing.
// Call it inside ASSERT_NO_FATAL_FAILURE.
void readdemodata(char (&previous)[PATH_MAX]);
// readdemodata, then the demo map loaded as a map file alone (no game set-up); its start point
// in `start`.
void loaddemomap(char (&previous)[PATH_MAX], MapStart& start);

// Points the engine at `frame` as a width × height screen whose rows are `pitch` bytes apart,
// with the mode set and the classic renderer chosen.
void useframe(std::vector<uint8_t>& frame, int width, int height, int pitch);
// Writes the width × height pixels of a frame whose rows are `pitch` bytes apart as a PNG under
// the base palette, and returns them row by row.
std::vector<uint8_t> saveframe(const std::string& path, const uint8_t* frame, int width, int height, int pitch);

// The mean of a sector's wall points.
void sectorcentre(int16_t sector, int32_t& x, int32_t& y);
// The angle of the 2048 whose direction is nearest to (dx, dy).
int16_t angletowards(int32_t dx, int32_t dy);
