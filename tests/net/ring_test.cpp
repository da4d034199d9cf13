// The packet rings: places taken and freed at random agree with a byte-by-byte model of the
// same rule, a packet kept for several holders stays until the last lets go, and received
// packets of every length, held in their slot or in the ring, come out as they went in.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/channel.h"
#include "net/lossylink.h"
#include "net/ring.h"

namespace {

PacketRingRec ring;

// The rule written out plainly: the first place from the position on (a packet that would cross
// the end starts at 0) whose bytes are all free, or -1 after a whole round.
struct ModelRec {
    std::vector<bool> stored = std::vector<bool>(RINGBYTES, false);
    int32_t position = 0;

    int32_t reserve(int32_t length) {
        int32_t at = position + length > RINGBYTES ? 0 : position;
        for (int32_t tried = 0; tried <= RINGBYTES;) {
            int32_t clash = -1;
            for (int32_t b = at; b < at + length; b++)
                if (stored[b]) clash = b;
            if (clash < 0) {
                for (int32_t b = at; b < at + length; b++) stored[b] = true;
                position = at + length >= RINGBYTES ? 0 : at + length;
                return at;
            }
            tried += clash + 1 - at;
            at = clash + 1;
            if (at + length > RINGBYTES) {
                tried += RINGBYTES - at;
                at = 0;
            }
        }
        return -1;
    }
    void release(int32_t at, int32_t length) {
        for (int32_t b = at; b < at + length; b++) stored[b] = false;
    }
};

}  // namespace

TEST(PacketRing, PlacesFollowTheFirstFreePlaceRuleThroughRandomUse) {
    clearring(ring);
    ModelRec model;
    struct Held {
        int32_t offset, length;
    };
    std::vector<Held> held;
    uint32_t seed = 7;
    for (int32_t step = 0; step < 200000; step++) {
        const bool take = held.empty() || linkrandom(seed) % 100 < 55;
        if (take) {
            // Short packets and long ones, and now and then one that crosses several map words.
            const int32_t kind = linkrandom(seed) % 10;
            const int32_t length = kind < 6 ? 1 + linkrandom(seed) % 12 : kind < 9 ? 1 + linkrandom(seed) % 260 : 1 + linkrandom(seed) % 1500;
            const int32_t offset = ringreserve(ring, length);
            ASSERT_EQ(offset, model.reserve(length)) << "step " << step << ", " << length << " bytes";
            if (offset >= 0) held.push_back({offset, length});
        } else {
            const size_t k = static_cast<size_t>(linkrandom(seed)) % held.size();
            ringrelease(ring, held[k].offset, held[k].length);
            model.release(held[k].offset, held[k].length);
            held[k] = held.back();
            held.pop_back();
        }
    }
}

TEST(PacketRing, ASharedPacketIsFreedByItsLastHolder) {
    clearring(ring);
    const int32_t shared = ringreserve(ring, 40);
    ringshare(ring, shared, 3);
    for (int holder = 0; holder < 3; holder++) {
        // While anyone holds it, its place is not given again.
        ring.position = shared;
        const int32_t next = ringreserve(ring, 40);
        EXPECT_GE(next, shared + 40);
        ringrelease(ring, next, 40);
        ringrelease(ring, shared, 40);
    }
    ring.position = shared;
    EXPECT_EQ(ringreserve(ring, 40), shared);
}

TEST(PacketRing, ReceivedPacketsOfEveryLengthComeOutAsTheyWent) {
    static PeerRec peer;
    resetpeer(peer);
    clearring(ring);
    uint8_t data[PACKETLIMIT], taken[PACKETLIMIT];
    for (int32_t length = 1; length <= PACKETLIMIT; length++) {
        for (int32_t k = 0; k < length; k++) data[k] = static_cast<uint8_t>(length * 7 + k);
        const SubPacketRec sub{0, peer.nextexpected, data, length};
        ASSERT_EQ(channelreceive(peer, ring, sub), CHANNEL_STORED);
        uint8_t flags = 0xFF;
        ASSERT_EQ(channeltake(peer, ring, taken, &flags), length);
        EXPECT_EQ(flags, 0);
        EXPECT_EQ(std::memcmp(taken, data, static_cast<size_t>(length)), 0) << length << " bytes";
    }
    for (const uint64_t word : ring.inuse) EXPECT_EQ(word, 0u);  // every place taken was given back
}
