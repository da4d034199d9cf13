// Fuzzes the join protocol: the first byte picks the reader (the host, a joiner asking for the
// game, a joiner asking to join, or a joiner reading a player-joined packet), the rest is the
// message as it arrives from a stranger or from the host.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "game/commandline.h"
#include "game/loop.h"
#include "game/net/gamepackets.h"
#include "game/net/joinrequests.h"
#include "game/net/netgame.h"
#include "net/address.h"
#include "net/peers.h"
#include "net/transport.h"
#include "sound/config.h"
#include "system/timer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2 || size > PACKETLIMIT + 1) return 0;
    startmultiplayer(false);
    firstplayer = -1;
    playercount = 0;
    networkon = true;  // without a socket: answers are counted as send errors
    netgameflag = 1;
    gamestarted = 0;
    std::snprintf(mapname, sizeof mapname, "vozuzaro.map");
    const NetAddress self = loopbackat(19014), other = loopbackat(19015);
    const uint8_t *message = data + 1;
    const int32_t length = static_cast<int32_t>(size - 1);
    switch (data[0] & 3) {
    case 0:
        netrole = ROLE_HOST;
        playerswanted = 2 + (data[0] >> 2) % 15;
        netidentifier = 0;
        nextidentifier = 1;
        addpeeraddress(&self, 0);
        inboxput(netinbox, other, message, length);
        servejoinrequests();
        break;
    case 3: {
        netidentifier = 1;
        addpeeraddress(&other, 0);
        addpeeraddress(&self, 1);
        int32_t identifier;
        NetAddress address;
        if (readplayerjoined(message, length, &identifier, &address)) addpeeraddress(&address, identifier);
        break;
    }
    default:
        netrole = (data[0] & 3) == 1 ? ROLE_ASKINGINFO : ROLE_ASKINGJOIN;
        hostaddress = other;
        tickcount = 0;
        gameclock = 0;
        inboxput(netinbox, other, message, length);
        servejoinrequests();
        break;
    }
    networkon = false;
    netgameflag = 0;
    netrole = ROLE_NONE;
    return 0;
}
