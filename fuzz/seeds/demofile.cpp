// Writes the seed corpus of the recorded-game fuzzer: small recordings of one and several players.
#include <cstdio>
#include <string>

#include "fuzz/support/seedfile.h"
#include "game/demo/demofile.h"
#include "pictures/crc32.h"

// Makes recordings with pseudo-random moves that depend only on the seed, so every run writes the
// same corpus. The damaged variants are made from encoded recordings, whose last four bytes are a
// checksum of all the bytes before them.
static std::vector<uint8_t> recording(int players, int ticks, uint32_t seed) {
    DemoHeader header{};
    header.playercount = static_cast<uint8_t>(players);
    header.localindex = static_cast<uint8_t>(players - 1);
    header.tickcount = ticks;
    header.mapcrc = seed * 2654435761u;
    std::snprintf(header.mapname, DEMOMAPNAMELIMIT, "%s", "vozuzaro.map");
    std::vector<MoveRec> moves(static_cast<size_t>(players) * ticks);
    for (size_t i = 0; i < moves.size(); i++) {
        // Unsigned arithmetic wraps at 32 bits, which keeps the sequence well defined.
        seed = seed * 1664525u + 1013904223u;
        moves[i] = MoveRec{static_cast<int8_t>(seed >> 24), static_cast<int8_t>(seed >> 16), static_cast<int8_t>(seed >> 8),
                           0, static_cast<uint16_t>(seed)};
    }
    return encodedemo(header, moves);
}

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "empty-recording", recording(1, 0, 1));
    writeseed(directory, "one-player", recording(1, 40, 2));
    writeseed(directory, "four-players", recording(4, 25, 3));
    std::vector<uint8_t> cut = recording(2, 10, 4);
    // Removes the four checksum bytes and five more before them.
    cut.resize(cut.size() - 9);
    writeseed(directory, "cut-short", cut);
    // Found by fuzzing: bytes after the map name's terminator were accepted and lost on writing.
    std::vector<uint8_t> padded = recording(1, 3, 5);
    // The name starts at 16 and its 12 characters end with a zero at 28, so byte 36 is padding.
    padded[16 + 20] = 0xEA;
    // The checksum is renewed, low byte first, so that the padding is the only fault left.
    const uint32_t crc = crc32(padded.data(), padded.size() - 4);
    for (int i = 0; i < 4; i++) padded[padded.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    writeseed(directory, "name-padding", padded);
    return 0;
}
