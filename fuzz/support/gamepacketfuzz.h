// Shared by the in-game packet fuzzers: a four-player game in which the first input byte picks
// this machine's player (low two bits) and the sender (next two bits); the rest follows the
// packet's type byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/net/gamereceive.h"
#include "game/net/synccheck.h"
#include "game/player/moves.h"
#include "net/datagram.h"
#include "net/playerlist.h"
#include "sound/config.h"
#include "system/keyboard.h"

inline void fuzzgamepacket(uint8_t type, const uint8_t *data, size_t size) {
    if (size < 1 || size > PACKETLIMIT) return;
    firstplayer = 0;
    for (int p = 0; p < MAXPLAYERS; p++) nextplayer[p] = p + 1 < 4 ? static_cast<int16_t>(p + 1) : -1;
    playercount = 4;
    localplayer = static_cast<int16_t>(data[0] & 3);
    netgameflag = 1;
    uint8_t packet[PACKETLIMIT];
    packet[0] = type;
    std::memcpy(packet + 1, data + 1, size - 1);
    handlegamepacket((data[0] >> 2) & 3, packet, static_cast<int32_t>(size));
    netgameflag = 0;
    keystate[KEY_ESCAPE] = 0;
}
