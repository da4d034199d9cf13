// Reading the in-game packets.
#include "game/net/gamereceive.h"

#include <cstring>

#include "game/net/gamepackets.h"
#include "game/net/netgame.h"
#include "game/net/synccheck.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/screen/messages.h"
#include "net/transport.h"
#include "sound/config.h"
#include "sound/playsound.h"
#include "system/keyboard.h"

constexpr int32_t STUFFPITCH = 4096;
constexpr int32_t STUFFVOLUMEFACTOR = 63;

static uint32_t nudgeseed = 1;  // the inputclock nudge's own random source, not the world's

static bool nudgeforward() {
    nudgeseed = nudgeseed * 1664525u + 1013904223u;
    return (nudgeseed >> 31) != 0;
}

int32_t queueroom() {
    if (localplayer < 0 || localplayer >= MAXPLAYERS) return 0;
    return MOVEQUEUEDEPTH - 1 - ((movequeuefill[localplayer] - movequeueplay) & (MOVEQUEUEDEPTH - 1));
}

static bool takemastermoves(const uint8_t* packet, int32_t length) {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    const uint8_t* syncbytes;
    int32_t synccount;
    if (!readmastermoves(packet, length, order, count, playermove, &syncbytes, &synccount)) return false;
    receivesyncbytes(syncbytes, synccount);
    queueplayermoves();
    return true;
}

static void showchat(const uint8_t* packet, int32_t length) {
    char text[MESSAGELIMIT + 1];
    const int32_t characters = length - 1 < MESSAGELIMIT ? length - 1 : MESSAGELIMIT;
    std::memcpy(text, packet + 1, static_cast<size_t>(characters));
    text[characters] = '\0';
    showmessage(text);
}

bool handlegamepacket(int sender, const uint8_t* packet, int32_t length) {
    if (length < 1 || sender < 0 || sender >= MAXPLAYERS) return false;
    switch (packet[0]) {
    case PACKET_MASTERMOVES:
        if (sender == firstplayer && localplayer != firstplayer) return takemastermoves(packet, length);
        // A new master's moves that come before this machine has run the tick of the change
        // wait for it.
        if (sender != firstplayer && sender != localplayer) holdpacket(sender, packet, length);
        break;
    case PACKET_SLAVEMOVE:
        if (localplayer == firstplayer && sender != firstplayer) readslavemove(packet, length, &playermove[sender]);
        break;
    case PACKET_CHAT:
        if (length > 1) showchat(packet, length);
        break;
    case PACKET_SOUND: playsoundmix("getstuff.wav", STUFFPITCH, STUFFVOLUMEFACTOR, STUFFVOLUMEFACTOR); break;
    case PACKET_READY:
        if (length < 2) break;
        readystate[sender] = packet[1];
        if (sender == firstplayer && packet[1] == 2) {
            const uint8_t answer[2] = {PACKET_READY, 2};
            transmitpacket(sender, answer, 2);
        }
        break;
    case PACKET_QUIT: keystate[KEY_ESCAPE] = 1; break;
    default: break;
    }
    return false;
}

void receivegamepackets() {
    if (netgameflag == 0 || !networkon) return;
    const bool slave = localplayer != firstplayer;
    int32_t movepackets = 0;
    uint8_t packet[PACKETLIMIT];
    int sender;
    int32_t length;
    // A slave whose queue is full leaves the master's next moves waiting until ticks have run.
    // The socket is read once and what is due sent once for all the packets taken.
    if (!slave || queueroom() > 0) {
        readdatagrams();
        while ((!slave || queueroom() > 0) && (length = takepacket(&sender, packet)) > 0)
            movepackets += handlegamepacket(sender, packet, length);
        flushtransport();
    }
    if (slave) inputclock += (movepackets & 1) == 0 ? (nudgeforward() ? 1 : -1) : 0;
}
