// The byte rings of the transport.
#include "net/ring.h"

#include <cstring>

void clearring(PacketRingRec& ring) {
    std::memset(ring.inuse, 0, sizeof ring.inuse);
    ring.position = 0;
}

// The first offset from `start` on (wrapping to 0 at the end) with `length` free bytes, or -1.
static int32_t findfree(const PacketRingRec& ring, int32_t start, int32_t length) {
    int32_t at = start + length > RINGBYTES ? 0 : start;
    int32_t tried = 0;
    while (tried <= RINGBYTES) {
        const void* stored = std::memchr(ring.inuse + at, 1, static_cast<size_t>(length));
        if (!stored) return at;
        const int32_t skip = static_cast<int32_t>(static_cast<const uint8_t*>(stored) - (ring.inuse + at)) + 1;
        at += skip;
        tried += skip;
        if (at + length > RINGBYTES) {
            tried += RINGBYTES - at;
            at = 0;
        }
    }
    return -1;
}

int32_t ringreserve(PacketRingRec& ring, int32_t length) {
    if (length <= 0 || length > RINGBYTES) return -1;
    const int32_t offset = findfree(ring, ring.position, length);
    if (offset < 0) return -1;
    std::memset(ring.inuse + offset, 1, static_cast<size_t>(length));
    ring.position = offset + length;
    if (ring.position >= RINGBYTES) ring.position = 0;
    return offset;
}

int32_t ringstore(PacketRingRec& ring, const uint8_t* data, int32_t length) {
    const int32_t offset = ringreserve(ring, length);
    if (offset >= 0) std::memcpy(ring.bytes + offset, data, static_cast<size_t>(length));
    return offset;
}

bool ringfits(const PacketRingRec& ring, int32_t length, int32_t count) {
    if (length <= 0 || length > RINGBYTES) return false;
    int32_t position = ring.position;
    int32_t searched = 0;
    for (int32_t k = 0; k < count; k++) {
        const int32_t offset = findfree(ring, position, length);
        if (offset < 0) return false;
        // Places found one after another may not come round to the first again.
        searched += (offset >= position ? offset - position : RINGBYTES - position + offset) + length;
        if (searched > RINGBYTES) return false;
        position = offset + length >= RINGBYTES ? 0 : offset + length;
    }
    return true;
}

void ringrelease(PacketRingRec& ring, int32_t offset, int32_t length) {
    if (offset < 0 || length <= 0 || offset + length > RINGBYTES) return;
    std::memset(ring.inuse + offset, 0, static_cast<size_t>(length));
}
