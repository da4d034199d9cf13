// Recording every player's moves of a run into a recorded-game file ("-record FILE").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/demo/demofile.h"
#include "game/player/players.h"

extern std::FILE* demorecordfile;                // the recording being written, or null
extern std::string demorecordpath;               // its path, for messages
extern DemoHeader demorecordheader;              // its header, completed when it ends
extern int16_t demorecordorder[MAXPLAYERS];      // the player list it was started with
extern int32_t demorecordplayers;                // players in that list
extern int32_t demorecordticks;                  // ticks written so far; -1 while none is open
extern int32_t demorecordclock;                  // gameclock when the recording began

// Opens `path` for writing and puts the header of the current map and player list, with room
// for the tick count. Returns 0, or -1 with a message when the file cannot be created.
int startdemorecording(const char* path);

// Appends the moves of the tick being run, in list order. A player list that changed since the
// recording began ends the recording with a message, since the file holds one list; so does a
// game clock that did not advance by one tick per recorded tick (a saved game was loaded or the
// level restarted), since the moves would then replay into another game.
void recorddemotick();

// Writes the tick count and the checksum and closes the file; nothing when none is open.
void finishdemorecording();
