// The byte rings that hold sent packets until they are acknowledged and received packets until
// they are delivered.
#pragma once

#include <cstdint>

constexpr int32_t RINGBYTES = 16384;
constexpr int32_t RINGWORDS = RINGBYTES / 64;

// Allocated cyclically: a packet that would cross the end starts again at offset 0. A stored
// packet is never overwritten: when its place is taken, the next free place after it is used.
// A packet may have several holders (a broadcast kept once for every player it goes to); its
// place is free again when the last of them releases it.
struct PacketRingRec {
    uint8_t bytes[RINGBYTES];
    uint64_t inuse[RINGWORDS];  // bit b of word w set: byte 64 w + b lies under a stored packet
    uint8_t holders[RINGBYTES]; // at a stored packet's offset: how many hold it
    int32_t position;           // where the next packet is tried first
};

void clearring(PacketRingRec& ring);
// Takes a free place of `length` bytes for the caller to write, with one holder: its offset, or
// -1 when there is none.
int32_t ringreserve(PacketRingRec& ring, int32_t length);
// Copies `length` bytes into the ring: their offset, or -1 when no free place holds them.
int32_t ringstore(PacketRingRec& ring, const uint8_t* data, int32_t length);
// Gives the packet stored at `offset` `count` holders (1 .. 255) instead of one.
void ringshare(PacketRingRec& ring, int32_t offset, int32_t count);
// Whether `count` packets of `length` bytes stored one after another would all find a place.
bool ringfits(const PacketRingRec& ring, int32_t length, int32_t count);
// ringrelease's last step, with offset and length checked: frees the bytes of a packet none holds.
void ringfree(PacketRingRec& ring, int32_t offset, int32_t length);
// One holder lets go of a stored packet; its bytes are free once none holds it.
inline void ringrelease(PacketRingRec& ring, int32_t offset, int32_t length) {
    if (offset < 0 || length <= 0 || offset + length > RINGBYTES) return;
    if (ring.holders[offset] > 1)
        ring.holders[offset]--;
    else
        ringfree(ring, offset, length);
}
