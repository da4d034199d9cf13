// The byte rings of the transport.
#include "net/ring.h"

#include <bit>
#include <cstring>

void clearring(PacketRingRec& ring) {
    std::memset(ring.inuse, 0, sizeof ring.inuse);
    std::memset(ring.holders, 0, sizeof ring.holders);
    ring.position = 0;
}

// The bytes [at, at + length) as words of the map: the first and last word and the bits of each
// that lie in the range (the words between lie in it whole).
struct ByteSpanRec {
    int32_t first, last;
    uint64_t firstbits, lastbits;
};

static ByteSpanRec bytespan(int32_t at, int32_t length) {
    const int32_t end = at + length - 1;
    ByteSpanRec span{at >> 6, end >> 6, ~uint64_t{0} << (at & 63), ~uint64_t{0} >> (63 - (end & 63))};
    if (span.first == span.last) span.firstbits = span.lastbits = span.firstbits & span.lastbits;
    return span;
}

static int32_t highestbit(int32_t word, uint64_t bits) { return word * 64 + 63 - std::countl_zero(bits); }

// The last byte under a stored packet in [at, at + length), or -1 when all are free.
static int32_t laststored(const PacketRingRec& ring, int32_t at, int32_t length) {
    const ByteSpanRec span = bytespan(at, length);
    if (const uint64_t stored = ring.inuse[span.last] & span.lastbits) return highestbit(span.last, stored);
    for (int32_t word = span.last - 1; word > span.first; word--)
        if (ring.inuse[word] != 0) return highestbit(word, ring.inuse[word]);
    if (span.first == span.last) return -1;
    if (const uint64_t stored = ring.inuse[span.first] & span.firstbits) return highestbit(span.first, stored);
    return -1;
}

static void markbytes(PacketRingRec& ring, int32_t at, int32_t length, bool stored) {
    const ByteSpanRec span = bytespan(at, length);
    if (stored) {
        ring.inuse[span.first] |= span.firstbits;
        for (int32_t word = span.first + 1; word < span.last; word++) ring.inuse[word] = ~uint64_t{0};
        ring.inuse[span.last] |= span.lastbits;
    } else {
        ring.inuse[span.first] &= ~span.firstbits;
        for (int32_t word = span.first + 1; word < span.last; word++) ring.inuse[word] = 0;
        ring.inuse[span.last] &= ~span.lastbits;
    }
}

// The first offset from `start` on (wrapping to 0 at the end) with `length` free bytes, or -1.
static int32_t findfree(const PacketRingRec& ring, int32_t start, int32_t length) {
    int32_t at = start + length > RINGBYTES ? 0 : start;
    int32_t tried = 0;
    while (tried <= RINGBYTES) {
        const int32_t stored = laststored(ring, at, length);
        if (stored < 0) return at;
        // No place that starts at or before the last stored byte of this one can be free.
        const int32_t skip = stored + 1 - at;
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
    markbytes(ring, offset, length, true);
    ring.holders[offset] = 1;
    ring.position = offset + length;
    if (ring.position >= RINGBYTES) ring.position = 0;
    return offset;
}

int32_t ringstore(PacketRingRec& ring, const uint8_t* data, int32_t length) {
    const int32_t offset = ringreserve(ring, length);
    if (offset >= 0) std::memcpy(ring.bytes + offset, data, static_cast<size_t>(length));
    return offset;
}

void ringshare(PacketRingRec& ring, int32_t offset, int32_t count) {
    if (offset >= 0 && offset < RINGBYTES && count >= 1 && count <= 255) ring.holders[offset] = static_cast<uint8_t>(count);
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

void ringfree(PacketRingRec& ring, int32_t offset, int32_t length) {
    ring.holders[offset] = 0;
    markbytes(ring, offset, length, false);
}
