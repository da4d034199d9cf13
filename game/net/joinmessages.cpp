// The join message layouts.
#include "game/net/joinmessages.h"

#include <algorithm>
#include <cstring>

#include "game/net/gamepackets.h"

// Turns the host's two longer answers into bytes and back, in the layouts listed in the header.
// The writers return the message's length and rely on the caller for a count that fits. The
// readers check the length before they touch the bytes it covers, and return false for a message
// to be ignored. Identifiers travel low byte first.
int32_t writegameinfo(const char* gamename, int32_t playerswanted, const char* mapname, uint8_t out[PACKETLIMIT]) {
    out[0] = MSG_RSP_GAMEINFO;
    std::memset(out + 1, 0, GAMENAMEBYTES);
    std::memcpy(out + 1, gamename, std::min<size_t>(std::strlen(gamename), GAMENAMEBYTES));
    out[9] = static_cast<uint8_t>(playerswanted);
    const size_t n = std::min<size_t>(std::strlen(mapname), GAMEINFOMAPLIMIT);
    out[10] = static_cast<uint8_t>(n);
    std::memcpy(out + 11, mapname, n);
    return static_cast<int32_t>(n) + 11;
}

bool readgameinfo(const uint8_t* message, int32_t length, GameInfoRec* info) {
    // The fixed part is 11 bytes: type, 8 of game name, players wanted and the map name's length.
    if (length < 11) return false;
    const int32_t n = message[10];
    // A 5-byte map name needs 16 bytes; bytes beyond that are ignored.
    if (n > GAMEINFOMAPLIMIT || 11 + n > length) return false;
    std::memcpy(info->gamename, message + 1, GAMENAMEBYTES);
    info->playerswanted = message[9];
    std::memcpy(info->mapname, message + 11, static_cast<size_t>(n));
    info->mapname[n] = '\0';
    // A NUL inside the name makes strlen stop short of n. The record is already filled by then, so
    // it must not be used after false.
    return std::strlen(info->mapname) == static_cast<size_t>(n);
}

int32_t writejoinaccepted(const JoinAcceptedRec& accepted, uint8_t out[PACKETLIMIT]) {
    out[0] = MSG_RSP_JOINACCEPTED;
    out[1] = static_cast<uint8_t>(accepted.identifier);
    out[2] = static_cast<uint8_t>(accepted.identifier >> 8);
    out[3] = static_cast<uint8_t>(accepted.othercount);
    int32_t at = 4;
    for (int32_t k = 0; k < accepted.othercount; k++) {
        out[at++] = static_cast<uint8_t>(accepted.others[k]);
        out[at++] = static_cast<uint8_t>(accepted.others[k] >> 8);
    }
    for (int32_t k = 0; k < accepted.othercount; k++, at += 6) writeaddressbytes(accepted.addresses[k], out + at);
    return at;
}

bool readjoinaccepted(const uint8_t* message, int32_t length, JoinAcceptedRec* accepted) {
    if (length < 4) return false;
    accepted->identifier = message[1] | message[2] << 8;
    accepted->othercount = message[3];
    // The list leaves out the joiner and the host, hence two fewer than the slots.
    if (accepted->othercount > MAXPLAYERS - 2 || length < 4 + 2 * accepted->othercount) return false;
    // With two fellow players, 8 bytes hold the identifiers and 20 the addresses as well. A
    // message in between is still taken, with empty addresses.
    const bool withaddresses = length >= 4 + 8 * accepted->othercount;
    for (int32_t k = 0; k < accepted->othercount; k++) {
        accepted->others[k] = message[4 + 2 * k] | message[5 + 2 * k] << 8;
        accepted->addresses[k] =
            withaddresses ? readaddressbytes(message + 4 + 2 * accepted->othercount + 6 * k) : NetAddress{};
    }
    return true;
}
