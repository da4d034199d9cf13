// The start handshake: every machine has loaded the level before the first move.
#include "game/net/gamereceive.h"
#include "game/net/joinrequests.h"
#include "game/net/gamepackets.h"
#include "game/net/netgame.h"
#include "net/socket.h"
#include "sound/config.h"
#include "net/transport.h"
#include "system/events.h"
#include "system/keyboard.h"

constexpr int32_t READYWAITMILLISECONDS = 1;  // the waiting loops wait this long for a datagram

static bool escapepressed() {
    if (!keystate[KEY_ESCAPE]) return false;
    keystate[KEY_ESCAPE] = 0;
    return true;
}

static int waitasslave() {
    readystate[firstplayer] = 0;
    while (readystate[firstplayer] != 2) {
        receivegamepackets();
        if (readystate[firstplayer] == 1) {
            readystate[firstplayer] = 0;
            const uint8_t answer[2] = {PACKET_READY, 1};
            transmitpacket(firstplayer, answer, 2);
        }
        pumpevents();
        if (escapepressed()) return -1;
        socketwait(READYWAITMILLISECONDS);
    }
    return 0;
}

static bool everyslaveat(uint8_t step) {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++)
        if (order[k] != localplayer && readystate[order[k]] != step) return false;
    return true;
}

static int waitasmaster() {
    for (uint8_t step = 1; step <= 2; step++) {
        int16_t order[MAXPLAYERS];
        const int count = playerorder(order);
        for (int k = 0; k < count; k++)
            if (order[k] != localplayer) readystate[order[k]] = 0;
        const uint8_t packet[2] = {PACKET_READY, step};
        transmitpacket(-1, packet, 2);
        while (!everyslaveat(step)) {
            // The last joiner may not have heard that he was accepted: his repeated request
            // still gets its answer.
            servejoinrequests();
            receivegamepackets();
            pumpevents();
            if (escapepressed()) return -1;
            socketwait(READYWAITMILLISECONDS);
        }
    }
    return 0;
}

int waitforready() {
    if (netgameflag == 0 || !networkon || playercount < 2) return 0;
    return localplayer == firstplayer ? waitasmaster() : waitasslave();
}
