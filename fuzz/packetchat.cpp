// Fuzzes the in-game packet of a chat line, taken by any player of a four-player game from any other.
#include "fuzz/support/gamepacketfuzz.h"
#include "game/net/gamepackets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzgamepacket(PACKET_CHAT, data, size);
    return 0;
}
