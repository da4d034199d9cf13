// Fuzzes the reading of datagrams: the first byte says whether the sender is a known player,
// the rest is the datagram; then every packet and message it filed is taken out again.
#include <cstddef>
#include <cstdint>

#include "net/address.h"
#include "net/peers.h"
#include "net/transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > DATAGRAMLIMIT + 1) return 0;
    startmultiplayer(false);
    firstplayer = -1;
    playercount = 0;
    netidentifier = 0;
    const NetAddress self = loopbackat(19014), known = loopbackat(19015), stranger = loopbackat(19016);
    addpeeraddress(&self, 0);
    addpeeraddress(&known, 1);
    addpeeraddress(nullptr, 2);
    networkon = true;  // without a socket: what would be sent is counted as a send error
    acceptdatagram(data + 1, static_cast<int32_t>(size - 1), (data[0] & 1) ? known : stranger);
    int p;
    uint8_t buffer[PACKETLIMIT];
    for (int k = 0; k < 300 && receivepacket(&p, buffer) > 0; k++) {
    }
    NetAddress from;
    int32_t length = PACKETLIMIT;
    for (int k = 0; k < 20 && receiveoutofband(&from, buffer, &length) != 0; k++) length = PACKETLIMIT;
    networkon = false;
    return 0;
}
