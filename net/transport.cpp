// The transport over the one UDP socket.
#include "net/transport.h"

#include <cstring>

#include "net/lossylink.h"
#include "net/peers.h"
#include "net/socket.h"
#include "net/stats.h"
#include "net/timing.h"
#include "system/startup.h"
#include "system/timer.h"

bool networkon = false;
PacketRingRec sendring;
PacketRingRec receivering;
InboxRec netinbox;
int32_t deliveryposition = 0;
int32_t lasttimerupdate = 0;
uint16_t deliveryhold = 0;
uint16_t deliveryready = 0;

// Queues a datagram; it goes out with the others at the end of the flush.
static void senddatagram(const NetAddress& to, const uint8_t* bytes, int32_t length) {
    netstats.sentbytes += length;
    netstats.sentpackets++;
    if (losenextdatagram()) return;
    netstats.senderrors += socketqueue(to, bytes, length);
}

static void sendqueued() { netstats.senderrors += socketsendbatch(); }

void startmultiplayer(bool on) {
    if (!on && networkon) stopmultiplayer();
    localplayer = 0;
    for (int16_t& next : nextplayer) next = -1;
    if (on) {
        firstplayer = -1;
        playercount = 0;
    } else {
        firstplayer = 0;
        playercount = 1;
    }
    netidentifier = -1;
    clearring(sendring);
    clearring(receivering);
    clearinbox(netinbox);
    deliveryposition = 0;
    deliveryhold = 0;
    resetpeers();
    deliveryready = 0;
    networkon = on;
    if (on && opennetsocket() != 0) {
        reportmessage("Network system initialization failed!\n");
        networkon = false;
    }
    readnetloss(static_cast<uint32_t>(netport));
    lasttimerupdate = tickcount;
}

void stopmultiplayer() {
    closenetsocket();
    printnetstats();
    localplayer = 0;
    firstplayer = 0;
    networkon = false;
    playercount = 1;
    for (int16_t& next : nextplayer) next = -1;
}

// Whether `target` is one of the players transmitpacket(p, ...) sends to.
static bool transmitsto(int p, int target) {
    if (p == -1 ? target == localplayer : target != p) return false;
    return netpeers[target].address.kind != ADDRESS_NONE;
}

void transmitpacket(int p, const uint8_t* data, int32_t length) {
    if (!networkon || !data || length < 1 || length > PACKETLIMIT) return;
    if (p != -1 && !listedplayer(p)) return;
    // The packet is stored once for all the players whose window has room.
    const PlayerOrderRec& walked = currentorder();
    int16_t targets[MAXPLAYERS];
    int32_t count = 0;
    for (int32_t k = 0; k < walked.count; k++) {
        const int target = walked.order[k];
        if (!transmitsto(p, target)) continue;
        if (outstanding(netpeers[target]) >= SENDWINDOW - 1)
            netstats.refusedpackets++;
        else
            targets[count++] = static_cast<int16_t>(target);
    }
    if (count == 0) return;
    const int32_t size = length + RELIABLEHEADER;
    const int32_t offset = ringreserve(sendring, size);
    if (offset < 0) {
        netstats.refusedpackets += count;
        return;
    }
    encodereliable(0, netpeers[targets[0]].nextsend, data, length, sendring.bytes + offset);
    ringshare(sendring, offset, count);
    for (int32_t k = 0; k < count; k++) channelqueue(netpeers[targets[k]], offset, size);
}

bool transmitfits(int p, int32_t length) {
    if (!networkon || length < 1 || length > PACKETLIMIT) return false;
    const PlayerOrderRec& walked = currentorder();
    int32_t targets = 0;
    for (int32_t k = 0; k < walked.count; k++) {
        const int target = walked.order[k];
        if (!transmitsto(p, target)) continue;
        if (outstanding(netpeers[target]) >= SENDWINDOW - 1) return false;
        targets++;
    }
    return targets == 0 || ringfits(sendring, length + RELIABLEHEADER, 1);
}

// Stores a reliable sub-packet of player p; when the ring is full and this is the packet the
// player's delivery waits for, the packets held beyond every player's first gap make room, and
// so do those behind a held packet, which could otherwise fill the ring for good.
static void receivereliable(int p, const SubPacketRec& sub) {
    PeerRec& peer = netpeers[p];
    ChannelResult result = channelreceive(peer, receivering, sub);
    if (result == CHANNEL_FULL && sub.sequence == peer.nextexpected) {
        int16_t order[MAXPLAYERS];
        const int count = playerorder(order);
        for (int k = 0; k < count; k++)
            channeldropbeyondgap(netpeers[order[k]], receivering, (deliveryhold & (1u << order[k])) != 0);
        result = channelreceive(peer, receivering, sub);
    }
    if (result == CHANNEL_FULL) netstats.refusedpackets++;
    if (result == CHANNEL_STORED) deliveryready = static_cast<uint16_t>(deliveryready | 1u << p);
}

DatagramCheck acceptdatagram(const uint8_t* bytes, int32_t length, const NetAddress& sender) {
    netstats.receivedbytes += length;
    netstats.receivedpackets++;
    static DatagramRec datagram;
    const DatagramCheck check = readdatagram(bytes, length, &datagram);
    if (check != DATAGRAM_VALID) {
        netstats.receiveerrors++;
        return check;
    }
    const int p = findpeer(sender);
    const bool knownplayer = p >= 0 && p != localplayer;
    for (int32_t k = 0; k < datagram.count; k++) {
        const SubPacketRec& sub = datagram.subpackets[k];
        if ((sub.flags & SUBPACKET_OUTOFBAND) == 0) {
            if (knownplayer) receivereliable(p, sub);
        } else if ((sub.flags & SUBPACKET_CONTROL) == 0) {
            inboxput(netinbox, sender, sub.data, sub.length);
        } else {
            handletiming(knownplayer ? p : -1, sender, sub);
        }
    }
    if (datagram.acknowledged && knownplayer) channelacknowledge(netpeers[p], sendring, datagram.acknowledgement);
    return DATAGRAM_VALID;
}

void readdatagrams() {
    if (!networkon) return;
    // A batch that came back short emptied the socket: another call would find nothing.
    bool socketmayholdmore = true;
    for (;;) {
        if (receivebatch.next == receivebatch.count) {
            if (!socketmayholdmore) return;
            const int32_t taken = socketreceivebatch();
            if (taken == 0) return;
            socketmayholdmore = taken == SOCKETBATCH;
        }
        // A short datagram ends the reading; the rest of the batch waits for the next, as it
        // would have waited in the socket.
        const int32_t k = receivebatch.next++;
        const int32_t length = receivebatch.lengths[k];
        if (acceptdatagram(receivebatch.bytes[k], length, receivebatch.addresses[k]) == DATAGRAM_SHORT &&
            length < DATAGRAMMINIMUM)
            return;
    }
}

// Sends the player what is due, each datagram written where the socket takes it from.
static void flushpeer(PeerRec& peer, bool renewnewest, DatagramBodyRec& last) {
    ChannelFlushRec flush;
    channelbeginflush(peer, renewnewest, flush);
    while (!flush.finished) {
        uint8_t* room = socketroom(&netstats.senderrors);
        const int32_t length = channelnextdatagram(peer, sendring, flush, last, room);
        if (length == 0) break;
        netstats.sentbytes += length;
        netstats.sentpackets++;
        if (!losenextdatagram()) netstats.senderrors += socketcommit(peer.address, length);
    }
    channelendflush(peer, flush);
}

void flushtransport() {
    if (!networkon) return;
    const int32_t elapsed = tickcount - lasttimerupdate;
    lasttimerupdate = tickcount;
    // The newest packets are repeated once per timer tick, not at every read of a fast loop.
    const bool renewnewest = elapsed > 0;
    DatagramBodyRec last{nullptr, 0, 0};
    const PlayerOrderRec& walked = currentorder();
    for (int32_t k = 0; k < walked.count; k++) {
        const int q = walked.order[k];
        PeerRec& peer = netpeers[q];
        if (q == localplayer || peer.address.kind == ADDRESS_NONE) {
            peer.needsacknowledgement = ACKNOWLEDGE_NONE;
            continue;
        }
        if (channelidle(peer, renewnewest)) continue;
        channelage(peer, elapsed);
        flushpeer(peer, renewnewest, last);
    }
    sendqueued();
}

int32_t receivepacket(int* p, uint8_t* buffer) {
    if (!networkon || !p || !buffer) return 0;
    readdatagrams();
    const int32_t length = takepacket(p, buffer);
    flushtransport();
    return length;
}

// Delivers player q's next packet that is not a control packet: its length, or 0 when none has
// arrived. q stays among the players who may have one only while his next one is there.
static int32_t deliverfrom(int q, int* p, uint8_t* buffer) {
    PeerRec& peer = netpeers[q];
    uint8_t flags = 0;
    int32_t taken;
    while ((taken = channeltake(peer, receivering, buffer, &flags)) > 0) {
        if ((flags & SUBPACKET_CONTROL) != 0) continue;
        *p = q;
        deliveryposition = q;
        if (!channelready(peer)) deliveryready = static_cast<uint16_t>(deliveryready & ~(1u << q));
        return taken;
    }
    deliveryready = static_cast<uint16_t>(deliveryready & ~(1u << q));
    return 0;
}

int32_t takepacket(int* p, uint8_t* buffer) {
    if (!networkon || !p || !buffer) return 0;
    uint32_t waiting = deliveryready & ~uint32_t{deliveryhold};
    if (localplayer >= 0 && localplayer < MAXPLAYERS) waiting &= ~(1u << localplayer);
    if (waiting == 0) return 0;
    // The players after the one served last in list order, then those up to him (all of them
    // when he is not listed).
    const PlayerOrderRec& walked = currentorder();
    const int32_t served = deliveryposition >= 0 && deliveryposition < MAXPLAYERS ? walked.place[deliveryposition] : -1;
    int32_t k = served;
    for (int32_t step = 0; step < walked.count && waiting != 0; step++) {
        if (++k == walked.count) k = 0;
        const int q = walked.order[k];
        if ((waiting & (1u << q)) == 0) continue;
        waiting &= ~(1u << q);
        if (const int32_t length = deliverfrom(q, p, buffer)) return length;
    }
    return 0;
}

void holdpacket(int p, const uint8_t* data, int32_t length) {
    if (p < 0 || p >= MAXPLAYERS) return;
    if (!channelreturn(netpeers[p], receivering, data, length, 0)) return;
    deliveryhold = static_cast<uint16_t>(deliveryhold | 1u << p);
    deliveryready = static_cast<uint16_t>(deliveryready | 1u << p);
}

void sendoutofband(const NetAddress& address, const uint8_t* data, int32_t length) {
    if (!networkon || !data) return;
    uint8_t bytes[DATAGRAMLIMIT];
    const int32_t size = writeoutofband(0, data, length, bytes);
    if (size > 0) senddatagram(address, bytes, size);
    sendqueued();
}

void sendcontrol(const NetAddress& address, const uint8_t* data, int32_t length) {
    if (!networkon || !data) return;
    uint8_t bytes[DATAGRAMLIMIT];
    const int32_t size = writeoutofband(SUBPACKET_CONTROL, data, length, bytes);
    if (size > 0) senddatagram(address, bytes, size);
    sendqueued();
}

int receiveoutofband(NetAddress* address, uint8_t* buffer, int32_t* size) {
    if (!networkon || !address || !buffer || !size) return 0;
    readdatagrams();
    int result = 0;
    if (const InboxEntryRec* entry = inboxpeek(netinbox)) {
        if (entry->length > *size) {
            result = -1;
        } else {
            *address = entry->sender;
            std::memcpy(buffer, entry->data, static_cast<size_t>(entry->length));
            *size = entry->length;
            result = 1;
        }
        inboxdrop(netinbox);
    }
    flushtransport();
    return result;
}
