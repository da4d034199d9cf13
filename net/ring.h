// The byte rings that hold sent packets until they are acknowledged and received packets until
// they are delivered.
#pragma once

#include <cstdint>

constexpr int32_t RINGBYTES = 16384;

// Allocated cyclically: a packet that would cross the end starts again at offset 0. A stored
// packet is never overwritten: when its place is taken, the next free place after it is used.
struct PacketRingRec {
    uint8_t bytes[RINGBYTES];
    uint8_t inuse[RINGBYTES];  // 1 under a stored packet, else 0
    int32_t position;          // where the next packet is tried first
};

void clearring(PacketRingRec& ring);
// Takes a free place of `length` bytes for the caller to write: its offset, or -1 when there is none.
int32_t ringreserve(PacketRingRec& ring, int32_t length);
// Copies `length` bytes into the ring: their offset, or -1 when no free place holds them.
int32_t ringstore(PacketRingRec& ring, const uint8_t* data, int32_t length);
// Whether `count` packets of `length` bytes stored one after another would all find a place.
bool ringfits(const PacketRingRec& ring, int32_t length, int32_t count);
// Frees a stored packet's bytes.
void ringrelease(PacketRingRec& ring, int32_t offset, int32_t length);
