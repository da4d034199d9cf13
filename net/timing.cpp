// Timing messages.
#include "net/timing.h"

#include <cstring>

#include "net/peers.h"
#include "net/transport.h"
#include "system/timer.h"

// Answers pings and turns replies into a player's round trip, loss and resend timeout. A ping goes
// back with only its first byte changed, so the send time it carries returns to its sender.
// handletiming reads that time lowest byte first, and recordreply stamps the unanswered slot that
// holds it, then works out the figures anew from all slots; a send time of 0 marks an unused slot.
static void recordreply(PeerRec& peer, int32_t sendtime) {
    for (PingSlotRec& ping : peer.pings)
        if (ping.replytime < 0 && ping.sendtime == sendtime && sendtime != 0) ping.replytime = tickcount;
    int32_t answered = 0, lost = 0, sum = 0;
    for (const PingSlotRec& ping : peer.pings) {
        if (ping.replytime >= 0) {
            answered++;
            sum += ping.replytime - ping.sendtime;
        } else if (ping.sendtime != 0) {
            lost++;
        }
    }
    if (answered == 0) return;
    const int32_t average = sum / answered;
    peer.roundtrip = static_cast<uint16_t>(average < 0 ? 0 : average > 65535 ? 65535 : average);
    peer.losspercent = static_cast<uint8_t>(lost * 100 / (answered + lost));
    // Loss shortens the timeout: an average of 160 with 3 answered and 1 lost gives 160 + 10 - 40
    // = 130, before the limits apply.
    int32_t timeout = average + average / 16 - average * lost / (answered + lost);
    if (timeout < RESENDTIMEOUTMIN) timeout = RESENDTIMEOUTMIN;
    if (timeout > RESENDNOW) timeout = RESENDNOW;
    peer.resendtimeout = static_cast<uint16_t>(timeout);
}

void handletiming(int p, const NetAddress& sender, const SubPacketRec& sub) {
    if (sub.data[0] == TIMING_PING) {
        uint8_t reply[PACKETLIMIT];
        std::memcpy(reply, sub.data, static_cast<size_t>(sub.length));
        reply[0] = TIMING_REPLY;
        sendcontrol(sender, reply, sub.length);
    } else if (sub.data[0] == TIMING_REPLY && p >= 0 && sub.length >= 5) {
        const int32_t sendtime = static_cast<int32_t>(uint32_t{sub.data[1]} | uint32_t{sub.data[2]} << 8 |
                                                      uint32_t{sub.data[3]} << 16 | uint32_t{sub.data[4]} << 24);
        recordreply(netpeers[p], sendtime);
    }
}
