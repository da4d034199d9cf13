// Recorded games played inside the test process on the demo level, tick by tick, so that a test
// can look at the world between ticks, save and load it, and compare its hash lines.
#pragma once

#include <string>
#include <vector>

#include "game/demo/demofile.h"

// Clears what a level start keeps from an earlier game in the same process (some fields of the
// player records: the pool timers, the last tick's buttons, the falling speed; and the result of
// the last use search), so that a level started next begins as in a new game process.
void clearearliergame();

// Creates the tiles the game creates at start-up, after the art is loaded; their being there
// decides what the world does (a shot turns a wall of tile 48 into the composite). False when a
// tile cannot be made.
bool createstartuptiles();

// Starts the demo level as the game starts it for a recording of `listed` players (the tables,
// the art and the game's created tiles read in the data directory), with `moves` to play.
// Call it inside ASSERT_NO_FATAL_FAILURE; leaves the working directory in the data directory.
void startrecordedworld(int listed, const std::vector<MoveRec>& moves);

// Runs the next recorded tick; false once every tick has run.
bool runrecordedtick();

// The tick played next, from 0.
int recordedposition();
// Puts the playing position back to `tick`, as after loading a game saved after that many ticks.
void setrecordedposition(int tick);

// The current world's hash line, as "-hashes" writes it.
std::string worldhashline();
