// The reliable channel between two ends over a link that loses, repeats, reorders and delays
// datagrams: every message arrives exactly once and in order.
#include <gtest/gtest.h>

#include <cstring>

#include "net/channel.h"
#include "net/datagram.h"
#include "net/lossylink.h"

namespace {

// One end: its channel to the other end, its rings, and the link its datagrams go out on.
struct EndRec {
    // Sequence numbers and send slots live in the peer record, while the rings hold the packet
    // bytes, so resetting one without the other would leave slots pointing at stale bytes.
    PeerRec peer;
    PacketRingRec sendring, receivering;
    // Read by the opposite end: the receiver calls arrive with the sender's outgoing link, and the
    // other way round.
    LossyLinkRec outgoing;
};

// Shared by the tests below, so each test calls startend on the ends it uses before touching them.
EndRec sender, receiver;

// The output callback of channelflush. The context given there must be a LossyLinkRec, since the
// cast is unchecked.
void putonlink(void* context, const uint8_t* bytes, int32_t length) {
    linkput(*static_cast<LossyLinkRec*>(context), bytes, length);
}

// Files every datagram the link has due for `end`; false when one was refused.
bool arrive(EndRec& end, LossyLinkRec& link) {
    uint8_t bytes[DATAGRAMLIMIT];
    static DatagramRec datagram;
    int32_t length;
    while ((length = linktake(link, bytes)) > 0) {
        // A refused datagram ends the reading at once, and what the link still has due waits for
        // the next call.
        if (readdatagram(bytes, length, &datagram) != DATAGRAM_VALID) return false;
        for (int32_t k = 0; k < datagram.count; k++) {
            // Nothing can be taken until the next expected packet is in, so a ring filled by later
            // packets would stall the channel for good. Dropping those beyond the gap makes room.
            // The expected packet is not offered again here, so it has to come in a resend.
            if (channelreceive(end.peer, end.receivering, datagram.subpackets[k]) == CHANNEL_FULL &&
                datagram.subpackets[k].sequence == end.peer.nextexpected)
                channeldropbeyondgap(end.peer, end.receivering, false);
        }
        // Frees packets in this end's own send ring, as the acknowledgement speaks of what the
        // other end has received from it.
        if (datagram.acknowledged) channelacknowledge(end.peer, end.sendring, datagram.acknowledgement);
    }
    return true;
}

// Resets the peer along with the rings, so a test that wants another first sequence number must
// set it after this call.
void startend(EndRec& end, uint32_t seed, int32_t loss, int32_t duplicates, int32_t reorder, int32_t delay) {
    resetpeer(end.peer);
    clearring(end.sendring);
    clearring(end.receivering);
    startlink(end.outgoing, seed, loss, duplicates, reorder, delay);
}

// A message's bytes: its number, then a length and filling that follow from it.
int32_t makemessage(uint32_t number, uint8_t* out) {
    // Lengths run from 4 to 12, with a full packet at each multiple of 97, zero included. Number
    // 13 gives 4 + 13 % 9 = 8 bytes. The minimum of 4 leaves room for the number itself.
    const int32_t length = number % 97 == 0 ? PACKETLIMIT : 4 + static_cast<int32_t>(number % 9);
    std::memcpy(out, &number, 4);
    for (int32_t k = 4; k < length; k++) out[k] = static_cast<uint8_t>(number * 31 + k);
    return length;
}

struct RunResult {
    uint32_t delivered;
    bool inorder;
    bool valid;
};

// Sends `total` messages from sender to receiver; each step the link's clock moves on by up to
// `stepticks` timer ticks, both ends read what arrived, the receiver takes what it can and both
// flush. Ends as soon as a message comes out of order.
RunResult runmessages(uint32_t total, uint16_t firstsequence, int32_t stepticks, uint32_t seed) {
    // Both ends have to agree on the first number, or the receiver would wait for a packet that
    // never comes.
    sender.peer.nextsend = sender.peer.oldestunacknowledged = firstsequence;
    receiver.peer.nextexpected = firstsequence;
    uint32_t sent = 0;
    RunResult result{0, true, true};
    uint8_t message[PACKETLIMIT], taken[PACKETLIMIT], expected[PACKETLIMIT];
    // The step limit turns a stalled channel into a failed count instead of a test that hangs.
    for (int32_t step = 0; result.delivered < total && step < 2000000; step++) {
        while (sent < total) {
            const int32_t length = makemessage(sent, message);
            // A refusal means the channel has no room now. The counter stays put, so the same
            // message is made again in the next step.
            if (channelsend(sender.peer, sender.sendring, message, length, 0) != CHANNEL_STORED) break;
            sent++;
        }
        const int32_t elapsed = linkrandom(seed) % (stepticks + 1);
        // The links' clocks advance by one per step, whatever elapsed is, so their delays count
        // steps, while the channels age in timer ticks.
        sender.outgoing.now++;
        receiver.outgoing.now++;
        // The &= keeps an earlier failure and, unlike &&, still runs both calls.
        result.valid &= arrive(receiver, sender.outgoing);
        result.valid &= arrive(sender, receiver.outgoing);
        uint8_t flags;
        int32_t length;
        while ((length = channeltake(receiver.peer, receiver.receivering, taken, &flags)) > 0) {
            // The count of deliveries is also the number of the message due next, so a lost,
            // repeated or swapped message shows up as a mismatch.
            const int32_t wanted = makemessage(result.delivered, expected);
            if (length != wanted || std::memcmp(taken, expected, static_cast<size_t>(length)) != 0) {
                result.inorder = false;
                return result;
            }
            result.delivered++;
        }
        channelage(sender.peer, elapsed);
        channelage(receiver.peer, elapsed);
        channelflush(sender.peer, sender.sendring, elapsed > 0, putonlink, &sender.outgoing);
        // The receiver has no messages of its own to send. Its flush carries the acknowledgements
        // without which the sender's ring would stay full.
        channelflush(receiver.peer, receiver.sendring, elapsed > 0, putonlink, &receiver.outgoing);
    }
    return result;
}

}  // namespace

// A million messages take the 16-bit sequence number round 15 times, as 1000000 / 65536 is a
// little over 15. The two links get different seeds so that they don't lose the same datagrams in
// step.
TEST(ReliableChannel, MillionMessagesArriveOnceAndInOrderThroughHalfLossAndDuplicates) {
    startend(sender, 11, 50, 10, 30, 3);
    startend(receiver, 23, 50, 10, 30, 3);
    const RunResult result = runmessages(1000000, 0, 120, 5);
    EXPECT_TRUE(result.valid);
    EXPECT_TRUE(result.inorder);
    EXPECT_EQ(result.delivered, 1000000u);
}

TEST(ReliableChannel, SequenceNumbersWrapAt65536) {
    startend(sender, 3, 20, 10, 20, 2);
    startend(receiver, 4, 20, 10, 20, 2);
    // The first sequence number is 63036. Message 2499 gets 65535, message 2500 gets 0 and message
    // 4999 gets 2499, which leaves 2500 as the next expected.
    const RunResult result = runmessages(5000, 65536 - 2500, 40, 9);
    EXPECT_TRUE(result.valid);
    EXPECT_TRUE(result.inorder);
    EXPECT_EQ(result.delivered, 5000u);
    EXPECT_EQ(receiver.peer.nextexpected, 2500);
}

TEST(ReliableChannel, RepeatedPacketIsDeliveredOnceAndFarAheadSequenceIsRefused) {
    startend(sender, 1, 0, 0, 0, 0);
    startend(receiver, 2, 0, 0, 0, 0);
    const uint8_t data[3] = {7, 8, 9};
    uint8_t encoded[PACKETLIMIT + RELIABLEHEADER];
    const int32_t length = encodereliable(0, 0, data, 3, encoded);
    // The sequence is set by hand beside the encoded bytes, so the same packet can be offered
    // under other numbers further down.
    SubPacketRec sub{encoded[0], 0, encoded + RELIABLEHEADER, length - RELIABLEHEADER};
    EXPECT_EQ(channelreceive(receiver.peer, receiver.receivering, sub), CHANNEL_STORED);
    EXPECT_EQ(channelreceive(receiver.peer, receiver.receivering, sub), CHANNEL_IGNORED);
    uint8_t out[PACKETLIMIT], flags;
    EXPECT_EQ(channeltake(receiver.peer, receiver.receivering, out, &flags), 3);
    EXPECT_TRUE(channelreturn(receiver.peer, receiver.receivering, out, 3, flags));  // given back: comes again
    std::memset(out, 0, sizeof out);
    EXPECT_EQ(channeltake(receiver.peer, receiver.receivering, out, &flags), 3);
    EXPECT_EQ(out[2], 9);
    EXPECT_EQ(channelreceive(receiver.peer, receiver.receivering, sub), CHANNEL_IGNORED);  // already delivered
    EXPECT_EQ(channeltake(receiver.peer, receiver.receivering, out, &flags), 0);
    // Packet 0 has been taken, so 1 is expected next and the window covers 1 to SENDWINDOW. This
    // number is the first one outside it, and the next one tried is the last inside.
    sub.sequence = static_cast<uint16_t>(1 + SENDWINDOW);
    EXPECT_EQ(channelreceive(receiver.peer, receiver.receivering, sub), CHANNEL_IGNORED);
    sub.sequence = static_cast<uint16_t>(SENDWINDOW);
    EXPECT_EQ(channelreceive(receiver.peer, receiver.receivering, sub), CHANNEL_STORED);
}

TEST(ReliableChannel, FullSendRingRefusesWithoutOverwritingStoredPackets) {
    startend(sender, 1, 0, 0, 0, 0);
    uint8_t message[PACKETLIMIT];
    std::memset(message, 0x5A, sizeof message);
    int32_t stored = 0;
    while (channelsend(sender.peer, sender.sendring, message, PACKETLIMIT, 0) == CHANNEL_STORED) stored++;
    // Each stored packet takes its header as well, and a remainder too small for a whole packet
    // stays unused. The count holds as long as the ring fills up before the send window does.
    EXPECT_EQ(stored, RINGBYTES / (PACKETLIMIT + RELIABLEHEADER));
    for (int32_t s = 0; s < stored; s++) {
        // Numbering starts at 0 after startend, so slot s holds sequence s.
        const SentSlotRec& slot = sender.peer.sent[s];
        EXPECT_EQ(sender.sendring.bytes[slot.offset + 2], s & 255);  // its own sequence is still there
    }
    // An acknowledgement names the next packet expected, so 1 frees packet 0 alone, which is just
    // the room another packet of this size needs.
    channelacknowledge(sender.peer, sender.sendring, 1);
    EXPECT_EQ(channelsend(sender.peer, sender.sendring, message, PACKETLIMIT, 0), CHANNEL_STORED);
}

TEST(ReliableChannel, StaleOrFalseAcknowledgementsFreeNothing) {
    startend(sender, 1, 0, 0, 0, 0);
    const uint8_t data[1] = {1};
    // Packets 0 to 9 are outstanding and 10 is the next to send. Acknowledging 4 frees 0 to 3.
    // After that a valid acknowledgement lies between 4 and 10, so 2, 11 and 40000 must change
    // nothing.
    for (int k = 0; k < 10; k++) channelsend(sender.peer, sender.sendring, data, 1, 0);
    channelacknowledge(sender.peer, sender.sendring, 4);
    EXPECT_EQ(sender.peer.oldestunacknowledged, 4);
    channelacknowledge(sender.peer, sender.sendring, 2);      // late
    channelacknowledge(sender.peer, sender.sendring, 11);     // beyond what was sent
    channelacknowledge(sender.peer, sender.sendring, 40000);  // nonsense
    EXPECT_EQ(sender.peer.oldestunacknowledged, 4);
    channelacknowledge(sender.peer, sender.sendring, 10);
    EXPECT_EQ(outstanding(sender.peer), 0);
}
