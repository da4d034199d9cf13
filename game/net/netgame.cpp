// The network game's state and the quit packet.
#include "game/net/netgame.h"

#include "game/net/gamepackets.h"
#include "net/transport.h"
#include "sound/config.h"

int32_t netrole = ROLE_NONE;
int32_t playerswanted = 0;
char hostname[HOSTNAMELIMIT];
NetAddress hostaddress;
int32_t nextidentifier = 0;
uint8_t readystate[MAXPLAYERS];

bool isnetmaster() { return netgameflag != 0 && networkon && localplayer == firstplayer; }
bool isnetslave() { return netgameflag != 0 && networkon && localplayer != firstplayer; }

void sendquitpacket() {
    if (netgameflag == 0 || !networkon) return;
    const uint8_t packet[2] = {PACKET_QUIT, static_cast<uint8_t>(localplayer)};
    transmitpacket(-1, packet, 2);
    // Nothing runs after the quit to repeat it, so it goes out now.
    flushtransport();
}
