// Writes the seed corpus of the master-moves fuzzer: packets made by the game's own writer.
#include "fuzz/support/gamepacketseeds.h"
#include "game/net/gamepackets.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const int16_t order[4] = {0, 1, 2, 3};
    MoveRec moves[MAXPLAYERS] = {}, last[MAXPLAYERS] = {};
    moves[1] = {10, -4, 3, 0, 0x0901};
    moves[3] = {0, 0, -20, 0, 0};
    const uint8_t sync[5] = {1, 2, 3, 4, 5};
    uint8_t packet[PACKETLIMIT];
    int32_t used;
    const int32_t length = writemastermoves(order, 4, moves, last, sync, 5, &used, packet);
    writepacketseeds(argv[1], "moves", std::vector<uint8_t>(packet + 1, packet + length));
    writepacketseeds(argv[1], "short", std::vector<uint8_t>(packet + 1, packet + 4));
    return 0;
}
