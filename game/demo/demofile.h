// The recorded-game file: a header naming the map and the players, then every player's moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/player/moves.h"

// Layout, little-endian:
//   0  4   magic "HVDM"
//   4  2   format version (DEMOVERSION)
//   6  1   players in the list, 1 .. MAXPLAYERS
//   7  1   the recording machine's local player, as a place in the list
//   8  4   ticks recorded
//  12  4   CRC-32 of the map file the recording was made on
//  16  80  map name, NUL-padded
//  96  6 × players × ticks: the moves of each tick in list order (forward, strafe, turn, spare,
//      buttons as 16 bits)
//  end 4   CRC-32 of everything before it
constexpr char DEMOMAGIC[4] = {'H', 'V', 'D', 'M'};
constexpr uint16_t DEMOVERSION = 1;
constexpr int DEMOMAPNAMELIMIT = 80;
constexpr int DEMOHEADERBYTES = 96;
constexpr int DEMOMOVEBYTES = 6;
constexpr int32_t DEMOTICKLIMIT = 1 << 24;  // about 100 hours of play

struct DemoHeader {
    uint8_t playercount;
    uint8_t localindex;
    int32_t tickcount;
    uint32_t mapcrc;
    char mapname[DEMOMAPNAMELIMIT];  // NUL-terminated
};

// The whole file for a header and its moves (tickcount × playercount of them, tick by tick).
std::vector<uint8_t> encodedemo(const DemoHeader& header, const std::vector<MoveRec>& moves);

// Checks and decodes a whole file. Returns false with the reason in `error` for a wrong magic or
// version, counts out of range, a map name not NUL-padded, a length that does not match the counts, or a failed checksum.
bool decodedemo(const uint8_t* data, size_t size, DemoHeader& header, std::vector<MoveRec>& moves,
                std::string& error);

// The CRC-32 of a map file found through the resource files, or 0 when it cannot be read.
uint32_t mapfilecrc(const char* mapname);
