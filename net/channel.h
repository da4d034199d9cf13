// The reliable ordered channel to one player: sequence numbers, the send window,
// acknowledgements, resend timers and in-order delivery.
#pragma once

#include <cstdint>
#include <cstring>

#include "net/address.h"
#include "net/datagram.h"
#include "net/ring.h"

// Packets a player may have outstanding; a sequence more than this ahead of the next one
// expected is refused. Slots are indexed by the sequence's low bits.
constexpr int32_t SENDWINDOW = 4096;
static_assert((SENDWINDOW & (SENDWINDOW - 1)) == 0 && SENDWINDOW < 32768);
constexpr int16_t RESENDNOW = 600;           // a timer at this value is due at once; timers stop here
constexpr int16_t RESENDTIMEOUTRESET = 301;  // timer ticks before an unacknowledged packet is repeated
constexpr int16_t RESENDTIMEOUTMIN = 3;
constexpr uint8_t RESENDWINDOW = 3;          // the newest unacknowledged packets repeated at every flush
constexpr int PINGSLOTS = 10;

struct SentSlotRec {
    int16_t offset;    // of the encoded sub-packet in the send ring
    int16_t length;    // encoded bytes; 0 = free
    int16_t timer;     // 0 .. RESENDNOW
};

// Packets this short (moves, most game packets) are held in their slot, not in the receive ring.
constexpr int32_t SLOTBYTES = 8;

struct ReceivedSlotRec {
    int16_t offset;  // of the data in the receive ring; -1 while it is in `held`
    int16_t length;  // 0 = empty
    uint8_t flags;
    uint8_t held[SLOTBYTES];
};

struct PingSlotRec {
    int32_t sendtime;
    int32_t replytime;  // -1 while unanswered
};

// What every datagram and flush looks at comes first, together, before the slot arrays.
struct PeerRec {
    NetAddress address;
    int32_t identifier;           // given by the host; orders the player list
    uint16_t nextsend;            // sequence of the next reliable packet to this player
    uint16_t oldestunacknowledged;
    uint16_t nextexpected;        // next sequence to deliver from this player
    uint8_t needsacknowledgement; // ACKNOWLEDGE_NONE, _ARRIVED or _OWED
    uint16_t roundtrip;           // average, in timer ticks
    uint8_t losspercent;
    uint16_t resendtimeout;       // RESENDTIMEOUTMIN .. RESENDNOW
    uint8_t resendwindow;
    PingSlotRec pings[PINGSLOTS];
    SentSlotRec sent[SENDWINDOW];
    ReceivedSlotRec received[SENDWINDOW];
};

// What a player is owed: a reliable packet arrived since the last flush, or already before it and
// no datagram has carried the acknowledgement since.
constexpr uint8_t ACKNOWLEDGE_NONE = 0, ACKNOWLEDGE_ARRIVED = 1, ACKNOWLEDGE_OWED = 2;

// Why a packet was not stored.
enum ChannelResult { CHANNEL_STORED, CHANNEL_FULL, CHANNEL_IGNORED };

void resetpeer(PeerRec& peer);
// Packets sent and not yet acknowledged.
inline int32_t outstanding(const PeerRec& peer) { return static_cast<uint16_t>(peer.nextsend - peer.oldestunacknowledged); }
// Stores a reliable packet of 1 .. PACKETLIMIT bytes for sending under the next sequence, due at
// once. CHANNEL_FULL when the window or the ring has no room (nothing is stored).
ChannelResult channelsend(PeerRec& peer, PacketRingRec& ring, const uint8_t* data, int32_t length, uint8_t flags);
// Whether the next expected packet has arrived.
inline bool channelready(const PeerRec& peer) { return peer.received[peer.nextexpected & (SENDWINDOW - 1)].length != 0; }
// The channel's steps that every datagram and every delivered packet takes are defined here, so
// that the transport's loops hold them without a call.

inline int32_t sequenceslot(uint16_t sequence) { return sequence & (SENDWINDOW - 1); }
inline uint16_t sequencedistance(uint16_t from, uint16_t to) { return static_cast<uint16_t>(to - from); }

// Records a packet already encoded in the ring at `offset` (`size` bytes; this player holds it
// once) as the next to send, due at once; a broadcast is stored once and queued for each player.
// CHANNEL_FULL when the window has no room (nothing is recorded).
inline ChannelResult channelqueue(PeerRec& peer, int32_t offset, int32_t size) {
    if (outstanding(peer) >= SENDWINDOW - 1) return CHANNEL_FULL;
    peer.sent[sequenceslot(peer.nextsend)] = {static_cast<int16_t>(offset), static_cast<int16_t>(size), RESENDNOW};
    peer.nextsend++;
    return CHANNEL_STORED;
}

// Copies 1 .. SLOTBYTES bytes with a few fixed-size moves, that may overlap.
inline void copyshort(uint8_t* to, const uint8_t* from, int32_t length) {
    static_assert(SLOTBYTES == 8);
    if (length >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + length - 4, from + length - 4, 4);
    } else {
        to[0] = from[0];
        to[length / 2] = from[length / 2];
        to[length - 1] = from[length - 1];
    }
}

// Keeps a received packet of 1 .. PACKETLIMIT bytes in an empty slot; false when the ring has no room.
inline bool channelhold(ReceivedSlotRec& held, PacketRingRec& ring, const uint8_t* data, int32_t length, uint8_t flags) {
    int32_t offset = -1;
    if (length <= SLOTBYTES)
        copyshort(held.held, data, length);
    else if ((offset = ringstore(ring, data, length)) < 0)
        return false;
    held.offset = static_cast<int16_t>(offset);
    held.length = static_cast<int16_t>(length);
    held.flags = flags;
    return true;
}

// Empties a slot that holds a packet.
inline void channelrelease(ReceivedSlotRec& held, PacketRingRec& ring) {
    if (held.offset >= 0) ringrelease(ring, held.offset, held.length);
    held.offset = -1;
    held.length = 0;
}

// Stores an arriving reliable sub-packet when its sequence is inside the window and not yet
// held. CHANNEL_FULL when the ring has no room for it.
inline ChannelResult channelreceive(PeerRec& peer, PacketRingRec& ring, const SubPacketRec& sub) {
    if (peer.needsacknowledgement == ACKNOWLEDGE_NONE) peer.needsacknowledgement = ACKNOWLEDGE_ARRIVED;
    if (sequencedistance(peer.nextexpected, sub.sequence) >= SENDWINDOW) return CHANNEL_IGNORED;
    ReceivedSlotRec& held = peer.received[sequenceslot(sub.sequence)];
    if (held.length != 0) return CHANNEL_IGNORED;
    return channelhold(held, ring, sub.data, sub.length, sub.flags) ? CHANNEL_STORED : CHANNEL_FULL;
}

// Frees what the player acknowledged (everything before `sequence`, when `sequence` lies between
// the oldest unacknowledged and the next to send) and makes the oldest still outstanding due.
inline void channelacknowledge(PeerRec& peer, PacketRingRec& ring, uint16_t sequence) {
    // An acknowledgement outside what was sent is stale (it arrived late) or false.
    if (sequencedistance(peer.oldestunacknowledged, sequence) > outstanding(peer)) return;
    for (; peer.oldestunacknowledged != sequence; peer.oldestunacknowledged++) {
        SentSlotRec& sent = peer.sent[sequenceslot(peer.oldestunacknowledged)];
        ringrelease(ring, sent.offset, sent.length);
        sent = {};
    }
    SentSlotRec& oldest = peer.sent[sequenceslot(sequence)];
    if (sequence != peer.nextsend && oldest.length != 0) oldest.timer = RESENDNOW;
}

// Delivers the next expected packet when it has arrived: its length (0 when it has not), its
// flags (0 when it has not), and its data copied to `buffer` (PACKETLIMIT bytes) unless it is a control packet.
inline int32_t channeltake(PeerRec& peer, PacketRingRec& ring, uint8_t* buffer, uint8_t* flags) {
    ReceivedSlotRec& held = peer.received[sequenceslot(peer.nextexpected)];
    *flags = held.length == 0 ? 0 : held.flags;
    if (held.length == 0) return 0;
    const int32_t length = held.length;
    if ((held.flags & SUBPACKET_CONTROL) == 0) {
        if (held.offset < 0)
            copyshort(buffer, held.held, length);
        else
            std::memcpy(buffer, ring.bytes + held.offset, static_cast<size_t>(length));
    }
    channelrelease(held, ring);
    peer.nextexpected++;
    return length;
}

// Puts the packet just taken back as the next to deliver (its slot and ring bytes were freed by
// the take and nothing was stored since); false when the ring has no room left for it.
bool channelreturn(PeerRec& peer, PacketRingRec& ring, const uint8_t* data, int32_t length, uint8_t flags);
// Frees the packets held beyond the first gap in the sequence, or with `keepfirstonly` all but the
// next to deliver; none of them was acknowledged, so they come again.
void channeldropbeyondgap(PeerRec& peer, PacketRingRec& ring, bool keepfirstonly);
// Ages every outstanding packet's timer by `elapsed` ticks.
void channelage(PeerRec& peer, int32_t elapsed);
// A flush of one player in progress: the next sequence to look at and what went so far.
struct ChannelFlushRec {
    uint16_t next;
    bool renewnewest;
    bool sent;      // a datagram went
    bool finished;  // nothing more is due
};
// The datagram a flush wrote last, up to its acknowledgement, and the running CRC-32 of those
// bytes: the next one that begins with the same bytes (a broadcast to players at the same
// sequence) takes the checksum over instead of reading them again.
struct DatagramBodyRec {
    const uint8_t* bytes;  // nullptr for none
    int32_t length;
    uint32_t crc;
};
// Whether a flush of the player would do nothing but note that an acknowledgement is owed (and
// notes it): nothing is outstanding, and no acknowledgement owed from before may go alone.
inline bool channelidle(PeerRec& peer, bool renewnewest) {
    if (peer.nextsend != peer.oldestunacknowledged || (renewnewest && peer.needsacknowledgement == ACKNOWLEDGE_OWED))
        return false;
    if (peer.needsacknowledgement != ACKNOWLEDGE_NONE) peer.needsacknowledgement = ACKNOWLEDGE_OWED;
    return true;
}
// Starts a flush: with `renewnewest` the newest RESENDWINDOW outstanding packets become due.
void channelbeginflush(PeerRec& peer, bool renewnewest, ChannelFlushRec& flush);
// Writes the next datagram due to the player into `out` (DATAGRAMLIMIT bytes): every outstanding
// packet from where the last one stopped whose timer reached the resend timeout, while it fits,
// then the acknowledgement when it fits. Its length, or 0 when nothing more is due. With nothing
// due and `renewnewest`, an acknowledgement owed from before the last flush goes alone: it
// waits up to a timer tick, so that it usually rides on the answer that follows instead.
// `last` is the datagram written before, if it is still there, and becomes this one.
int32_t channelnextdatagram(PeerRec& peer, const PacketRingRec& ring, ChannelFlushRec& flush, DatagramBodyRec& last,
                            uint8_t* out);
// Ends the flush: the acknowledgement is no longer owed when a datagram went.
void channelendflush(PeerRec& peer, const ChannelFlushRec& flush);
// Sends one datagram; the context is the caller's.
using DatagramSend = void (*)(void* context, const uint8_t* bytes, int32_t length);
// A whole flush of the player, each datagram handed to `send`.
void channelflush(PeerRec& peer, const PacketRingRec& ring, bool renewnewest, DatagramSend send, void* context);
