// Writes the seed corpus of the slave-move fuzzer: packets made by the game's own writer.
#include "fuzz/support/gamepacketseeds.h"
#include "game/net/gamepackets.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    MoveRec last = {};
    const MoveRec move = {7, 1, -1, 0, 0x2204};
    uint8_t packet[PACKETLIMIT];
    const int32_t length = writeslavemove(move, &last, packet);
    writepacketseeds(argv[1], "move", std::vector<uint8_t>(packet + 1, packet + length));
    writepacketseeds(argv[1], "flagsonly", {0x1F});
    return 0;
}
