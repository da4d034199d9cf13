// The reliable ordered channel to one player.
#include "net/channel.h"

#include <cstring>

#include "pictures/crc32.h"


// Keeps numbered packets per player until they are acknowledged and packs those due into
// datagrams. Packet bytes live in a ring, while the peer's slots, found by sequence number, hold
// offset, length and timer; a length of 0 marks an empty slot. Sending only queues; ageing raises
// the timers, and a flush sends what has reached the resend timeout. A flush runs in a fixed
// order: begin, take datagrams until one has length 0, end. Sequence numbers are 16-bit and wrap,
// so loops compare them with != and not with <.
void resetpeer(PeerRec& peer) {
    std::memset(&peer, 0, sizeof peer);
    peer.identifier = -1;
    peer.resendtimeout = RESENDTIMEOUTRESET;
    peer.resendwindow = RESENDWINDOW;
    for (PingSlotRec& ping : peer.pings) ping = {0, -1};
}

ChannelResult channelsend(PeerRec& peer, PacketRingRec& ring, const uint8_t* data, int32_t length, uint8_t flags) {
    if (length < 1 || length > PACKETLIMIT) return CHANNEL_IGNORED;
    // Tested before reserving, so a full window takes no ring space.
    if (outstanding(peer) >= SENDWINDOW - 1) return CHANNEL_FULL;
    const int32_t size = length + RELIABLEHEADER;
    const int32_t offset = ringreserve(ring, size);
    if (offset < 0) return CHANNEL_FULL;
    encodereliable(flags, peer.nextsend, data, length, ring.bytes + offset);
    return channelqueue(peer, offset, size);
}

// Puts a packet back in front of the next expected one by stepping the sequence back: with 8
// expected it is stored as 7 and 7 becomes expected. At 0 the cast wraps to 65535. The expected
// number moves only once the packet is held, so a failure leaves the order intact.
bool channelreturn(PeerRec& peer, PacketRingRec& ring, const uint8_t* data, int32_t length, uint8_t flags) {
    const uint16_t sequence = static_cast<uint16_t>(peer.nextexpected - 1);
    ReceivedSlotRec& held = peer.received[sequenceslot(sequence)];
    if (held.length != 0 || length < 1 || length > PACKETLIMIT || !channelhold(held, ring, data, length, flags)) return false;
    peer.nextexpected = sequence;
    return true;
}

// With 5 expected and 5, 6 and 8 held, this releases 8; with `keepfirstonly` it releases 6 as
// well. Both loops share `step`, so together they visit each slot of the window once.
void channeldropbeyondgap(PeerRec& peer, PacketRingRec& ring, bool keepfirstonly) {
    uint16_t sequence = peer.nextexpected;
    int32_t step = 0;
    const int32_t keep = keepfirstonly ? 1 : SENDWINDOW;
    while (step < keep && peer.received[sequenceslot(sequence)].length != 0) {
        sequence++;
        step++;
    }
    for (; step < SENDWINDOW; step++, sequence++) {
        ReceivedSlotRec& held = peer.received[sequenceslot(sequence)];
        if (held.length != 0) channelrelease(held, ring);
    }
}

void channelage(PeerRec& peer, int32_t elapsed) {
    if (elapsed <= 0) return;
    for (uint16_t s = peer.oldestunacknowledged; s != peer.nextsend; s++) {
        SentSlotRec& sent = peer.sent[sequenceslot(s)];
        if (sent.length == 0) continue;
        // Compared by subtraction because adding a very large `elapsed` first could overflow; the
        // timer stops at RESENDNOW.
        sent.timer = static_cast<int16_t>(elapsed >= RESENDNOW - sent.timer ? RESENDNOW : sent.timer + elapsed);
    }
}

void channelbeginflush(PeerRec& peer, bool renewnewest, ChannelFlushRec& flush) {
    flush = {peer.oldestunacknowledged, renewnewest, false, false};
    // With nothing outstanding only an acknowledgement owed from before can go.
    if (outstanding(peer) == 0 && !(renewnewest && peer.needsacknowledgement == ACKNOWLEDGE_OWED)) {
        flush.finished = true;
        return;
    }
    uint16_t newest = peer.nextsend;
    // Walks back from the newest packet: with 10 oldest, 15 next and a window of 3, packets 14, 13
    // and 12 are renewed. Empty slots use up the window too.
    for (int k = 0; renewnewest && k < peer.resendwindow && newest != peer.oldestunacknowledged; k++) {
        newest--;
        SentSlotRec& sent = peer.sent[sequenceslot(newest)];
        if (sent.length != 0) sent.timer = RESENDNOW;
    }
}

int32_t channelnextdatagram(PeerRec& peer, const PacketRingRec& ring, ChannelFlushRec& flush, DatagramBodyRec& last,
                            uint8_t* out) {
    if (flush.finished) return 0;
    int32_t length = DATAGRAMHEADER;
    int32_t count = 0;
    uint16_t next = flush.next;
    for (; next != peer.nextsend; next++) {
        SentSlotRec& sent = peer.sent[sequenceslot(next)];
        if (sent.length == 0 || sent.timer < peer.resendtimeout) continue;
        // Stopping before `next` advances makes the packet that did not fit the first candidate of
        // the following datagram.
        if (count == SUBPACKETLIMIT || sent.length > DATAGRAMLIMIT - length) break;
        // The sequence is written from the slot: a broadcast's stored bytes serve every player.
        const uint8_t* stored = ring.bytes + sent.offset;
        out[length] = stored[0];
        out[length + 1] = stored[1];
        // Low byte first: sequence 300 is written as 44, then 1.
        out[length + 2] = static_cast<uint8_t>(next);
        out[length + 3] = static_cast<uint8_t>(next >> 8);
        std::memcpy(out + length + RELIABLEHEADER, stored + RELIABLEHEADER, static_cast<size_t>(sent.length - RELIABLEHEADER));
        length += sent.length;
        count++;
        // Packing restarts the wait, so the packet is not due again until its timer has climbed
        // back to the timeout.
        sent.timer = 0;
    }
    flush.next = next;
    flush.finished = next == peer.nextsend;
    const bool acknowledged = ACKNOWLEDGEMENTBYTES <= DATAGRAMLIMIT - length;
    const bool acknowledgementalone = !flush.sent && flush.renewnewest && peer.needsacknowledgement == ACKNOWLEDGE_OWED;
    // A datagram without packets goes out only to carry an owed acknowledgement, and only as the
    // first of a renewing flush.
    if (count == 0 && !(acknowledged && acknowledgementalone)) return 0;
    flush.sent = true;
    out[4] = static_cast<uint8_t>(count);
    const size_t body = static_cast<size_t>(length - 4);
    // The CRC is reused when the previous body is identical, as with a broadcast. A body in the
    // same buffer has been overwritten and would match itself, so it does not count.
    const bool repeated = last.bytes && last.bytes != out && last.length == length && std::memcmp(last.bytes + 4, out + 4, body) == 0;
    uint32_t crc = repeated ? last.crc : crc32(out + 4, body);
    // Remembered before the acknowledgement is added, since that part differs between players; its
    // CRC continues from the body's.
    last = {out, length, crc};
    if (acknowledged) {
        out[length] = static_cast<uint8_t>(peer.nextexpected);
        out[length + 1] = static_cast<uint8_t>(peer.nextexpected >> 8);
        crc = crc32(out + length, ACKNOWLEDGEMENTBYTES, crc);
        length += ACKNOWLEDGEMENTBYTES;
    }
    writedatagramcrc(out, crc);
    return length;
}

// An acknowledgement that found no datagram to ride on becomes owed, which lets a later renewing
// flush send it alone.
void channelendflush(PeerRec& peer, const ChannelFlushRec& flush) {
    if (flush.sent)
        peer.needsacknowledgement = ACKNOWLEDGE_NONE;
    else if (peer.needsacknowledgement != ACKNOWLEDGE_NONE)
        peer.needsacknowledgement = ACKNOWLEDGE_OWED;
}

void channelflush(PeerRec& peer, const PacketRingRec& ring, bool renewnewest, DatagramSend send, void* context) {
    ChannelFlushRec flush;
    channelbeginflush(peer, renewnewest, flush);
    uint8_t bytes[DATAGRAMLIMIT];
    // One buffer serves the whole loop, so `last` never matches here and each CRC is computed
    // afresh.
    DatagramBodyRec last{nullptr, 0, 0};
    while (const int32_t length = channelnextdatagram(peer, ring, flush, last, bytes)) send(context, bytes, length);
    channelendflush(peer, flush);
}
