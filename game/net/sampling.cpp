// The network paths of the move sampler.
#include "game/net/sampling.h"

#include "game/net/gamepackets.h"
#include "game/net/synccheck.h"
#include "game/player/moves.h"
#include "net/transport.h"

// Sends the sampled moves over the network: a slave's goes to the first player alone, while the
// master broadcasts every listed player's and then queues them locally.
void sendslavemove() {
    uint8_t packet[PACKETLIMIT];
    const int32_t length = writeslavemove(localmove, &lastsentmove, packet);
    transmitpacket(firstplayer, packet, length);
}

void sendmastermoves() {
    playermove[localplayer] = localmove;
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    uint8_t syncbytes[SYNCRINGBYTES];
    const int32_t synccount = unsentsyncbytes(syncbytes);
    uint8_t packet[PACKETLIMIT];
    int32_t syncused = 0;
    const int32_t length = writemastermoves(order, count, playermove, lastbroadcastmove, syncbytes, synccount,
                                            &syncused, packet);
    // Advances only by the bytes the writer reports as used, so the rest stay unsent for a later
    // packet.
    marksyncsent(syncused);
    transmitpacket(-1, packet, length);
    queueplayermoves();
}
