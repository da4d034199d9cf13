// Playing a recorded game back: in the window ("-playdemo") or as fast as possible ("-timedemo").
#pragma once

#include <cstdint>
#include <vector>

#include "game/demo/demofile.h"

extern DemoHeader demoheader;            // the recording loaded by loaddemo
extern std::vector<MoveRec> demomoves;   // its moves, tick by tick in list order
extern int32_t demoposition;             // the tick played next

// Reads and checks the recording at `path` against the map to be played (its name and its
// contents). Returns 0, or -1 with "Recording <path> refused: <reason>" printed.
int loaddemo(const char* path);

// Puts the recording's players in the list (players 0 .. count - 1, the local one as recorded),
// spawns them and starts at its first tick; the level is already loaded.
void startdemoplayers();

// Runs the recording's next tick; false once every tick has been run.
bool rundemotick();

// Plays the recording in the window at the game's pace, then ends the game with exit code 0.
[[noreturn]] void playdemo();

// Runs every tick as fast as possible, drawing the screen after each unless `draw` is false,
// prints the ticks, the speed and the final world hash, and ends the game with exit code 0.
[[noreturn]] void timedemo(bool draw);
