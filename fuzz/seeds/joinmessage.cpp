// Writes the seed corpus of the join protocol fuzzer: every message for the reader that takes it,
// made by the game's own writers.
#include "fuzz/support/seedfile.h"
#include "game/net/gamepackets.h"
#include "game/net/joinmessages.h"

// Puts a selector byte in front of each message so the target knows which reader to hand it to: 0
// and 4 for what a host receives, 1 to 3 for what a joiner receives. One packet buffer serves all
// the writers, because each message is copied out before the next is written.
static std::vector<uint8_t> seed(uint8_t reader, const uint8_t *bytes, int32_t length) {
    // Braces give one element holding the selector; parentheses would ask for that many zero
    // bytes.
    std::vector<uint8_t> result = {reader};
    result.insert(result.end(), bytes, bytes + length);
    return result;
}

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    const uint8_t info[2] = {MSG_CMD_GETGAMEINFO, 0}, join[1] = {MSG_CMD_JOINGAME};
    writeseed(directory, "host-info", seed(0, info, 2));
    writeseed(directory, "host-join", seed(4, join, 1));
    uint8_t bytes[PACKETLIMIT];
    writeseed(directory, "joiner-gameinfo", seed(1, bytes, writegameinfo("Halvoric", 4, "vozuzaro.map", bytes)));
    JoinAcceptedRec accepted{};
    accepted.identifier = 2;
    accepted.othercount = 1;
    accepted.others[0] = 1;
    writeseed(directory, "joiner-accepted", seed(2, bytes, writejoinaccepted(accepted, bytes)));
    // Each refusal is a single byte, read by the same reader as an acceptance.
    for (uint8_t refusal : {MSG_RSP_BADPROTO, MSG_RSP_NOTRUNNING, MSG_RSP_GAMEINPROG, MSG_RSP_GAMEFULL})
        writeseed(directory, ("joiner-refusal-" + std::to_string(refusal)).c_str(), seed(2, &refusal, 1));
    writeseed(directory, "joiner-playerjoined", seed(3, bytes, writeplayerjoined(3, NetAddress{}, bytes)));
    return 0;
}
