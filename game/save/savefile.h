// The one saved game, "save0000.gam": writing it safely and loading it only when it is whole.
#pragma once

#include <cstdio>

#include "game/save/saveformat.h"

// Writes the running game to "save0000.gam.tmp" in the working directory, flushes and syncs it,
// renames it over "save0000.gam" and syncs the directory, so that an interrupted or failed save
// leaves the previous save as it was. Shows "Game saved." and returns 0; a failure shows
// "Game not saved: " and the reason, removes the temporary file and returns -1.
int writesavefile();

// Reads "save0000.gam" (a loose file first, then the group files) whole into a scratch image
// and checks it; only a save that passes replaces the running game: the players are spawned,
// the interpolation registry emptied, tickcount and inputclock set from gameclock, and "Game
// loaded." shown. A missing file returns -1 silently; a damaged one shows "Save file is damaged;
// not loaded.", prints the reason to the console, returns -1 and leaves the game untouched.
int readsavefile();

// The rows of an image written to / read from an open file. Reading returns the reason it
// failed (a short or damaged block, a count beyond its limit, SAVECHECKMISMATCH when every row
// was read but the check disagrees), or null.
inline constexpr char SAVECHECKMISMATCH[] = "the check does not match the rows";
void writesaveimage(const SaveImage &image, FILE *file);
const char *readsaveimage(int handle, SaveImage &image);

// Replaces the running game with a checked image, as readsavefile does after its checks.
void loadsaveimage(const SaveImage &image);
