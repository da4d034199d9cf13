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

// A camera place on the demo level, named by its sectors so that it stays put when the level's
// coordinates change.
struct DemoPlace {
    const char* name;
    int16_t sector;   // the camera stands at the centre of this sector's wall points
    int16_t facing;   // and looks towards the centre of this one (or along +x when the same)
    int32_t horiz;
    int16_t turn;     // added to the facing angle
    int32_t forward;  // steps taken along the view before drawing
    int16_t skybits;  // the game's choice: 1 for the two-panel sky, 3 for the eight-panel one
};

struct DemoCamera {
    int32_t x, y, z;
    int16_t angle;
    int16_t sector;  // -1 when the steps forward leave every sector (z is then 0)
};

// The camera of a place, `eye` above the floor under it.
DemoCamera placecamera(const DemoPlace& place, int32_t eye);

// The mean of a sector's wall points.
void sectorcentre(int16_t sector, int32_t& x, int32_t& y);
// The angle of the 2048 whose direction is nearest to (dx, dy).
int16_t angletowards(int32_t dx, int32_t dy);
