// The transport over a real socket on loopback, with a bare socket as the other machine.
#include <gtest/gtest.h>

#include <cstring>

#include "net/peers.h"
#include "net/socket.h"
#include "net/stats.h"
#include "net/transport.h"
#include "pictures/crc32.h"
#include "system/timer.h"
#include "tests/support/rawpeer.h"

namespace {

// The transport started on a free port with this machine as player 0 and `others` bare
// sockets as players 1, 2, ...
class TransportTest : public ::testing::Test {
protected:
    // Index and player number differ by one: others[k] is player k + 1, so others[0] is player 1
    // and others[2] is player 3.
    RawPeerRec others[3];
    void SetUp() override {
        // The tests drive the clock themselves from this value; receive() moves it on by one for
        // each call.
        tickcount = 1000;
        // Port 0 lets the system choose a free port. The list test later reads the chosen one back
        // from netport.
        netport = 0;
        netstats = {};
        startmultiplayer(true);
        ASSERT_TRUE(networkon);
        netidentifier = 0;
        ASSERT_EQ(addpeer("localhost", 0), 0);
        for (int k = 0; k < 3; k++) {
            ASSERT_TRUE(openrawpeer(others[k]));
            ASSERT_EQ(addpeeraddress(&others[k].address, k + 1), 0);
        }
    }
    void TearDown() override {
        stopmultiplayer();
        for (RawPeerRec& other : others) closerawpeer(other);
    }
    // Waits for the datagram to arrive, then asks for a packet a timer tick later.
    int32_t receive(int* p, uint8_t* buffer) {
        socketwait(200);
        tickcount++;
        return receivepacket(p, buffer);
    }
};

// The reliable packets of every datagram that arrives at `peer` within the time, in order.
std::vector<std::vector<uint8_t>> reliablepackets(const RawPeerRec& peer, int32_t milliseconds) {
    // Datagrams are read until a wait brings nothing. One that does not pass readdatagram is
    // skipped and leaves the waiting time as it was.
    std::vector<std::vector<uint8_t>> packets;
    for (std::vector<uint8_t> bytes; !(bytes = rawreceive(peer, milliseconds)).empty();) {
        static DatagramRec datagram;
        if (readdatagram(bytes.data(), static_cast<int32_t>(bytes.size()), &datagram) != DATAGRAM_VALID) continue;
        // The bytes are copied out here, because a sub-packet is only a pointer and a length, and
        // the next round overwrites both the datagram and the received bytes.
        for (int32_t k = 0; k < datagram.count; k++)
            packets.emplace_back(datagram.subpackets[k].data, datagram.subpackets[k].data + datagram.subpackets[k].length);
        // The full time is allowed only until the first valid datagram. The rest of a flush
        // follows closely, and the last, empty wait then costs 20 ms instead of the whole time.
        milliseconds = 20;
    }
    return packets;
}

}  // namespace

TEST_F(TransportTest, PlayerListIsSortedByIdentifierAndCountsItsPlayers) {
    EXPECT_EQ(playercount, 4);
    EXPECT_EQ(firstplayer, 0);
    EXPECT_EQ(localplayer, 0);
    EXPECT_EQ(nextplayer[0], 1);
    EXPECT_EQ(nextplayer[3], -1);
    EXPECT_EQ(findpeer(others[1].address), 2);
    EXPECT_EQ(addpeeraddress(nullptr, 2), -1);   // already listed
    EXPECT_EQ(addpeeraddress(nullptr, 16), -1);  // no such slot
    EXPECT_EQ(addpeeraddress(nullptr, -1), -1);
    // The three refused calls must leave the count as SetUp made it: this machine and three
    // others.
    EXPECT_EQ(playercount, 4);
    char text[32];
    formataddress(netpeers[0].address, text, sizeof text);
    EXPECT_EQ(std::string(text), "127.0.0.1:" + std::to_string(netport));
    formataddress(NetAddress{}, text, sizeof text);
    EXPECT_STREQ(text, "Invalid");
}

TEST_F(TransportTest, PacketLengthsOutside1To256AreRefused) {
    // One byte longer than the limit, so that the oversized call below still points at bytes that
    // exist.
    uint8_t data[PACKETLIMIT + 1] = {};
    transmitpacket(1, data, 0);
    transmitpacket(1, data, PACKETLIMIT + 1);
    // nextsend is the sequence the next packet will get. A refused packet must not use one up, or
    // the receiver would wait for a sequence that never comes.
    EXPECT_EQ(netpeers[1].nextsend, 0);
    data[0] = 42;
    // The last byte is marked so that the check at the end shows the longest packet arrives whole
    // and not cut by one.
    data[PACKETLIMIT - 1] = 24;
    transmitpacket(1, data, PACKETLIMIT);
    EXPECT_EQ(netpeers[1].nextsend, 1);
    flushtransport();
    const auto packets = reliablepackets(others[0], 200);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), size_t{PACKETLIMIT});
    EXPECT_EQ(packets[0][PACKETLIMIT - 1], 24);
}

TEST_F(TransportTest, BroadcastSkipsTheLocalPlayer) {
    const uint8_t data[2] = {2, 'x'};
    // Player -1 means everyone in the list but the local player, whose own sequence therefore
    // stays at 0.
    transmitpacket(-1, data, 2);
    EXPECT_EQ(netpeers[0].nextsend, 0);
    for (int p = 1; p <= 3; p++) EXPECT_EQ(netpeers[p].nextsend, 1);
    flushtransport();
    for (const RawPeerRec& other : others) EXPECT_EQ(reliablepackets(other, 200).size(), 1u);
    transmitpacket(7, data, 2);  // not a player
    for (int p = 1; p <= 3; p++) EXPECT_EQ(netpeers[p].nextsend, 1);
}

// The datagram of `packets` with sequences from `first` on and the acknowledgement, written alone.
std::vector<uint8_t> writtenalone(const std::vector<std::vector<uint8_t>>& packets, uint16_t first, uint16_t acknowledgement) {
    // Builds the expected datagram step by step: the packets in order, numbered first, first + 1
    // and so on, then the acknowledgement, then the seal. The seal comes last because the checksum
    // has to cover all that was appended.
    DatagramWriterRec writer;
    begindatagram(writer);
    for (size_t s = 0; s < packets.size(); s++) {
        uint8_t encoded[PACKETLIMIT + RELIABLEHEADER];
        const int32_t length = encodereliable(0, static_cast<uint16_t>(first + s), packets[s].data(),
                                              static_cast<int32_t>(packets[s].size()), encoded);
        appendencoded(writer, encoded, length);
    }
    appendacknowledgement(writer, acknowledgement);
    const int32_t length = sealdatagram(writer);
    return std::vector<uint8_t>(writer.bytes, writer.bytes + length);
}

// A broadcast is stored once and players at the same sequence share its checksum; what each
// player gets must still be his own datagram, with his sequences and his acknowledgement, byte
// for byte as if written for him alone.
TEST_F(TransportTest, BroadcastDatagramsEqualOnesWrittenForEachPlayer) {
    // Gives each player a different acknowledgement. Player 1 sends sequences 0 and 1, so 2 is
    // expected next from him; player 2 sends nothing and stays at 0; player 3 sends sequence 0 and
    // stands at 1.
    rawsendreliable(others[0], transportaddress(), {{0, {2, 'a'}}, {1, {2, 'b'}}}, -1);
    rawsendreliable(others[2], transportaddress(), {{0, {2, 'c'}}}, -1);
    for (int k = 0; k < 2; k++) socketwait(200);
    readdatagrams();
    int p = -1;
    uint8_t buffer[PACKETLIMIT];
    while (takepacket(&p, buffer) > 0) {
    }
    ASSERT_EQ(netpeers[1].nextexpected, 2);
    ASSERT_EQ(netpeers[3].nextexpected, 1);
    const uint16_t acknowledgements[3] = {2, 0, 1};
    // Every player at sequence 0.
    const std::vector<uint8_t> together = {0, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    transmitpacket(-1, together.data(), static_cast<int32_t>(together.size()));
    flushtransport();
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(rawreceive(others[k], 200), writtenalone({together}, 0, acknowledgements[k])) << "player " << k + 1;
    // The bare sockets acknowledge 1, the sequence they expect next, which settles packet 0.
    // Nothing may remain outstanding, since the datagrams compared below have to begin at sequence
    // 1 and hold only the new packets.
    for (int k = 0; k < 3; k++) rawsendreliable(others[k], transportaddress(), {}, 1);
    for (int k = 0; k < 3; k++) socketwait(200);
    readdatagrams();
    ASSERT_EQ(outstanding(netpeers[1]) + outstanding(netpeers[2]) + outstanding(netpeers[3]), 0);
    // Datagrams of the same length that differ: in their sequences, in a packet before the broadcast.
    const std::vector<uint8_t> first = {2, 'x', 'y'}, second = {2, 'z', 'w'}, broadcast = {0, 1, 2, 3, 4, 5};
    // Players 2 and 3 each get a packet of their own before the broadcast, player 1 gets his after
    // it. The broadcast is thus sequence 1 for player 1 but sequence 2 for the other two, and the
    // datagrams of players 2 and 3 are equally long with different contents.
    transmitpacket(2, first.data(), 3);
    transmitpacket(3, second.data(), 3);
    transmitpacket(-1, broadcast.data(), 6);
    transmitpacket(1, broadcast.data(), 6);
    flushtransport();
    const std::vector<std::vector<uint8_t>> packets[3] = {{broadcast, broadcast}, {first, broadcast}, {second, broadcast}};
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(rawreceive(others[k], 200), writtenalone(packets[k], 1, acknowledgements[k])) << "player " << k + 1;
}

TEST_F(TransportTest, PlayersAreFoundByAddressAmongTheListedOnlyAndInListOrder) {
    for (int k = 0; k < 3; k++) EXPECT_EQ(findpeer(others[k].address), k + 1);
    RawPeerRec stranger;
    ASSERT_TRUE(openrawpeer(stranger));
    EXPECT_EQ(findpeer(stranger.address), -1);
    EXPECT_EQ(findpeer(NetAddress{}), -1);
    // A second player at the first one's address: the one earlier in the list answers for both.
    ASSERT_EQ(addpeeraddress(&others[1].address, 5), 0);
    // Both 2 and 5 have this address now, and 2 comes first in the list.
    EXPECT_EQ(findpeer(others[1].address), 2);
    nextplayer[1] = 5;  // 0 1 5 2 3, as a change of master reorders the list
    nextplayer[5] = 2;
    nextplayer[2] = 3;
    nextplayer[3] = -1;
    // The links decide, not the slot numbers: 5 now stands before 2 and answers, although its
    // number is higher.
    EXPECT_EQ(findpeer(others[1].address), 5);
    // Ending the list at 2 cuts off player 3. His address is still in his slot, but a search along
    // the links no longer reaches it.
    nextplayer[2] = -1;  // 3 leaves the list
    EXPECT_EQ(findpeer(others[2].address), -1);
    EXPECT_EQ(findpeer(others[0].address), 1);
    closerawpeer(stranger);
}

TEST_F(TransportTest, FlippedBitIsAReceiveErrorAndIgnored) {
    DatagramWriterRec writer;
    begindatagram(writer);
    const uint8_t data[3] = {9, 8, 7};
    uint8_t encoded[16];
    appendencoded(writer, encoded, encodereliable(0, 0, data, 3, encoded));
    const int32_t length = sealdatagram(writer);
    // Flipped after sealing, and behind the four checksum bytes at the front, so the checksum no
    // longer fits the contents.
    writer.bytes[9] ^= 0x10;
    rawsend(others[0], transportaddress(), writer.bytes, length);
    int p = -1;
    uint8_t buffer[PACKETLIMIT];
    EXPECT_EQ(receive(&p, buffer), 0);
    EXPECT_EQ(netstats.receiveerrors, 1);
    // The sequence is still expected, so an undamaged copy sent again would be accepted.
    EXPECT_EQ(netpeers[1].nextexpected, 0);
}

TEST_F(TransportTest, ResentPacketIsDeliveredOnceAndAcknowledgedAlone) {
    const std::vector<uint8_t> data = {5, 1};
    // Both datagrams carry sequence 0. The first is delivered with its 2 bytes; the second is
    // behind the expected sequence by then and yields nothing.
    rawsendreliable(others[1], transportaddress(), {{0, data}}, -1);
    rawsendreliable(others[1], transportaddress(), {{0, data}}, -1);
    int p = -1;
    uint8_t buffer[PACKETLIMIT];
    EXPECT_EQ(receive(&p, buffer), 2);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(receive(&p, buffer), 0);
    // With nothing to send, the acknowledgement travels alone.
    bool acknowledged = false;
    for (std::vector<uint8_t> bytes; !(bytes = rawreceive(others[1], 100)).empty();) {
        static DatagramRec datagram;
        ASSERT_EQ(readdatagram(bytes.data(), static_cast<int32_t>(bytes.size()), &datagram), DATAGRAM_VALID);
        EXPECT_EQ(datagram.count, 0);
        // The acknowledgement names the next sequence expected, so 1 confirms packet 0. One
        // datagram that says so is enough, however many arrive.
        acknowledged |= datagram.acknowledged && datagram.acknowledgement == 1;
    }
    EXPECT_TRUE(acknowledged);
}

TEST_F(TransportTest, ReliableDataOfUnknownSendersIsIgnored) {
    RawPeerRec stranger;
    ASSERT_TRUE(openrawpeer(stranger));
    // Sequence 0 is what each listed player is expected to send next, so only the unknown address
    // can be the reason for ignoring it.
    rawsendreliable(stranger, transportaddress(), {{0, {1, 2, 3}}}, 0);
    int p = -1;
    uint8_t buffer[PACKETLIMIT];
    EXPECT_EQ(receive(&p, buffer), 0);
    for (int q = 1; q <= 3; q++) EXPECT_EQ(netpeers[q].nextexpected, 0);
    closerawpeer(stranger);
}

TEST_F(TransportTest, DeliveryTakesTurnsAndKeepsEachPlayersOrder) {
    rawsendreliable(others[0], transportaddress(), {{0, {10}}, {1, {11}}}, -1);
    // Player 3's packets are put in the datagram in the wrong order; 30 must still be delivered
    // before 31.
    rawsendreliable(others[2], transportaddress(), {{1, {31}}, {0, {30}}}, -1);
    socketwait(200);
    std::vector<std::pair<int, int>> got;
    int p = -1;
    uint8_t buffer[PACKETLIMIT];
    // Six requests for four packets, so that a packet delivered twice would show up in the list.
    for (int k = 0; k < 6; k++) {
        if (receive(&p, buffer) > 0) got.emplace_back(p, buffer[0]);
    }
    const std::vector<std::pair<int, int>> expected = {{1, 10}, {3, 30}, {1, 11}, {3, 31}};
    EXPECT_EQ(got, expected);
}

TEST_F(TransportTest, ShortDatagramEndsTheReadingAndWhatFollowsIsReadNextTime) {
    rawsendreliable(others[0], transportaddress(), {{0, {10}}}, -1);
    const uint8_t junk[3] = {1, 2, 3};
    rawsend(others[0], transportaddress(), junk, 3);
    rawsendreliable(others[0], transportaddress(), {{1, {11}}}, -1);
    socketwait(200);
    int p = -1;
    uint8_t buffer[PACKETLIMIT];
    // Reading and taking are called separately here, to see which reading brought which packet.
    // This one files packet 10, counts the 3 junk bytes as an error and stops; packet 11 stays in
    // the socket until the second call.
    readdatagrams();
    EXPECT_EQ(netstats.receiveerrors, 1);
    ASSERT_EQ(takepacket(&p, buffer), 1);
    EXPECT_EQ(buffer[0], 10);
    EXPECT_EQ(takepacket(&p, buffer), 0);
    readdatagrams();
    ASSERT_EQ(takepacket(&p, buffer), 1);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(buffer[0], 11);
}

TEST_F(TransportTest, FlushOfMoreDatagramsThanOneSystemCallTakesSendsThemAll) {
    // 21 full packets to each of three players: six datagrams each, more than one batch.
    constexpr int PACKETS = 21;
    uint8_t data[PACKETLIMIT] = {};
    for (int k = 0; k < PACKETS; k++) {
        data[0] = static_cast<uint8_t>(k);
        transmitpacket(-1, data, PACKETLIMIT);
    }
    // Had a packet been refused for lack of room, the counts below would be wrong for a reason
    // that has nothing to do with batches.
    ASSERT_EQ(netstats.refusedpackets, 0);
    flushtransport();
    EXPECT_GT(netstats.sentpackets, SOCKETBATCH);
    EXPECT_EQ(netstats.senderrors, 0);
    for (const RawPeerRec& other : others) {
        const auto packets = reliablepackets(other, 200);
        ASSERT_EQ(packets.size(), size_t{PACKETS});
        for (int k = 0; k < PACKETS; k++) EXPECT_EQ(packets[static_cast<size_t>(k)][0], k);
    }
}

TEST_F(TransportTest, OutOfBandMessagesWaitInABoundedInbox) {
    RawPeerRec stranger;
    ASSERT_TRUE(openrawpeer(stranger));
    for (int k = 0; k < 20; k++) rawsendoutofband(stranger, transportaddress(), {static_cast<uint8_t>(k), 1, 2});
    socketwait(200);
    NetAddress from;
    uint8_t buffer[PACKETLIMIT];
    // size goes in as the room in the buffer and comes back as the message's length, so it is set
    // again before each call. With room for 2, the 3-byte message 0 is lost.
    int32_t size = 2;
    EXPECT_EQ(receiveoutofband(&from, buffer, &size), -1);  // longer than the buffer: dropped
    int received = 0;
    size = PACKETLIMIT;
    while (receiveoutofband(&from, buffer, &size) == 1) {
        EXPECT_TRUE(sameaddress(from, stranger.address));
        EXPECT_EQ(size, 3);
        // Message 0 is gone, so the first one received is number 1. Consecutive numbers show that
        // the oldest messages are kept and the later ones find no room.
        EXPECT_EQ(buffer[0], received + 1);
        received++;
        size = PACKETLIMIT;
    }
    EXPECT_EQ(received, INBOXENTRIES - 2);  // one entry stays free; the first was dropped
    closerawpeer(stranger);
}

TEST_F(TransportTest, PingsAreAnsweredAtOnce) {
    RawPeerRec stranger;
    ASSERT_TRUE(openrawpeer(stranger));
    uint8_t bytes[DATAGRAMLIMIT];
    // The first byte, 1, marks a ping and the answer begins with 2. The four bytes after it have
    // to come back; the last of them, 0x40, is checked.
    const uint8_t ping[5] = {1, 0x10, 0x20, 0x30, 0x40};
    rawsend(stranger, transportaddress(), bytes, writeoutofband(SUBPACKET_CONTROL, ping, 5, bytes));
    socketwait(200);
    // Reading alone sends the answer: there is no flush, and the sender need not be in the player
    // list.
    readdatagrams();
    const std::vector<uint8_t> reply = rawreceive(stranger, 200);
    static DatagramRec datagram;
    ASSERT_EQ(readdatagram(reply.data(), static_cast<int32_t>(reply.size()), &datagram), DATAGRAM_VALID);
    ASSERT_EQ(datagram.count, 1);
    EXPECT_EQ(datagram.subpackets[0].flags, SUBPACKET_OUTOFBAND | SUBPACKET_CONTROL);
    EXPECT_EQ(datagram.subpackets[0].data[0], 2);
    EXPECT_EQ(datagram.subpackets[0].data[4], 0x40);
    closerawpeer(stranger);
}

// A reliable packet of `length` bytes of `fill` filed as though it had come alone in a datagram.
static void filereliable(const RawPeerRec& from, uint16_t sequence, int32_t length, uint8_t fill) {
    std::vector<uint8_t> data(static_cast<size_t>(length), fill);
    uint8_t encoded[PACKETLIMIT + RELIABLEHEADER];
    DatagramWriterRec writer;
    begindatagram(writer);
    appendencoded(writer, encoded, encodereliable(0, sequence, data.data(), length, encoded));
    acceptdatagram(writer.bytes, sealdatagram(writer), from.address);
}

TEST_F(TransportTest, PacketsBehindAHeldOneCannotFillTheReceiveRingForGood) {
    int p = -1;
    uint8_t buffer[PACKETLIMIT];
    filereliable(others[0], 0, PACKETLIMIT, 1);
    ASSERT_EQ(receivepacket(&p, buffer), PACKETLIMIT);
    ASSERT_EQ(p, 1);
    // Gives the packet just taken back to be delivered again later. Until the hold ends, player
    // 1's further packets can't be delivered and would keep their places in the ring.
    holdpacket(1, buffer, PACKETLIMIT);
    // Player 1 goes on sending until the ring holds nothing but his packets.
    for (uint16_t sequence = 1; sequence <= RINGBYTES / PACKETLIMIT; sequence++) filereliable(others[0], sequence, PACKETLIMIT, 2);
    filereliable(others[1], 0, PACKETLIMIT, 3);
    ASSERT_EQ(receivepacket(&p, buffer), PACKETLIMIT);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(buffer[0], 3);
    // The held packet is still there once the hold ends; what was dropped behind it comes again.
    deliveryhold = 0;
    ASSERT_EQ(receivepacket(&p, buffer), PACKETLIMIT);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(buffer[0], 1);
    // Sequence 1 was filed once already and dropped. It is accepted now only if the drop also set
    // the expected sequence back to it.
    filereliable(others[0], 1, PACKETLIMIT, 2);
    ASSERT_EQ(receivepacket(&p, buffer), PACKETLIMIT);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(buffer[0], 2);
}

TEST(DatagramLayout, SubPacketRunningPastTheEndRefusesTheWholeDatagram) {
    DatagramWriterRec writer;
    begindatagram(writer);
    const uint8_t data[4] = {1, 2, 3, 4};
    uint8_t encoded[16];
    appendencoded(writer, encoded, encodereliable(0, 5, data, 4, encoded));
    appendacknowledgement(writer, 77);
    int32_t length = sealdatagram(writer);
    static DatagramRec datagram;
    ASSERT_EQ(readdatagram(writer.bytes, length, &datagram), DATAGRAM_VALID);
    EXPECT_EQ(datagram.count, 1);
    EXPECT_EQ(datagram.subpackets[0].sequence, 5);
    EXPECT_TRUE(datagram.acknowledged);
    EXPECT_EQ(datagram.acknowledgement, 77);
    // An offset of -1 replaces no byte; cut is the number of bytes taken off the end. Cutting one
    // byte leaves the acknowledgement incomplete, and cutting length - 7 leaves just 7 bytes.
    struct Case {
        const char* what;
        int32_t offset;
        uint8_t value;
        int32_t cut;
    } cases[] = {
        {"length byte past the end", 6, 200, 0},
        {"one stray byte after the sub-packets", -1, 0, 1},
        {"count larger than what follows", 4, 3, 0},
        {"cut inside the sequence", -1, 0, length - 7},
    };
    for (const Case& c : cases) {
        uint8_t bytes[DATAGRAMLIMIT];
        std::memcpy(bytes, writer.bytes, static_cast<size_t>(length));
        int32_t size = length - c.cut;
        if (c.offset >= 0) bytes[c.offset] = c.value;
        // The checksum is worked out again over everything behind its own four bytes and stored
        // lowest byte first. Otherwise the changed datagram would fail on the checksum and the
        // layout rules would not be tested.
        const uint32_t crc = crc32(bytes + 4, static_cast<size_t>(size - 4));
        for (int k = 0; k < 4; k++) bytes[k] = static_cast<uint8_t>(crc >> (8 * k));
        EXPECT_EQ(readdatagram(bytes, size, &datagram), DATAGRAM_BADLAYOUT) << c.what;
    }
    EXPECT_EQ(readdatagram(writer.bytes, 5, &datagram), DATAGRAM_SHORT);
}
