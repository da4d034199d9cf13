// The recorded games of the regression suite, made from short move scripts and seeded segments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/demo/demofile.h"
#include "tests/support/routeplanner.h"

enum RecordingStyle {
    RECORD_STILL,    // nobody touches the controls
    RECORD_WALK,     // walking and running with slow turns
    RECORD_JUMPS,    // jumping, crouching, looking up and down
    RECORD_USE,      // walking to walls and pressing use
    RECORD_RANDOM,   // seeded segments of every control
    RECORD_COMBAT,   // seeded segments with the fire button held often and every weapon chosen
    RECORD_ROUTE,    // every player follows a route of steps (tests/support/routeplanner.h)
};

struct RecordingScript {
    const char* name;  // file stem: <name>.hvd and tests/recordings/<name>.hashes
    RecordingStyle style;
    int players;       // players in the list, 1 .. 4 here
    int ticks;
    uint32_t seed;
    // When saveat is above 0, the suite also plays the game in its own process, saves it after
    // tick saveat, plays on to tick loadat, loads it and plays from tick saveat again: the world
    // must go on as the stored hash list says.
    int saveat = 0;
    int loadat = 0;
    const RouteStep* const* routes = nullptr;  // RECORD_ROUTE: each player's route
};

extern const RecordingScript RECORDINGSCRIPTS[];
extern const int RECORDINGSCRIPTCOUNT;

// Recordings kept as files, tests/recordings/<name>.hvd, since no script makes them: a network
// game of four machines (made by the network game test, tests/net/netgame_test.cpp).
extern const char* const STOREDRECORDINGS[];
extern const int STOREDRECORDINGCOUNT;

// The moves of every tick, in list order, as a recording holds them.
std::vector<MoveRec> recordingmoves(const RecordingScript& script);

// The recording file of the script for the map file `mapfile` (its name and its bytes' CRC-32).
std::vector<uint8_t> recordingfile(const RecordingScript& script, const char* mapname, uint32_t mapcrc);
