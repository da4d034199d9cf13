// Deflate with the fixed Huffman codes: LZ77 matching over hash chains, then the codes of one block.
#include "pictures/deflater.h"

#include <algorithm>

#include "pictures/adler32.h"
#include "pictures/deflatecodes.h"

namespace {

// Compresses a buffer into a single DEFLATE block with fixed codes, raw or wrapped as a zlib
// stream. deflateinto looks for earlier copies of the bytes at each position through hash chains,
// and sends either a match or a literal through BitWriter, which packs the codes into the output
// vector. Matching is greedy: the longest run found is taken at once. For "abcabcabc" it writes
// three literals, then one match of length 6 at distance 3.
constexpr int32_t WINDOW = 32768;
constexpr int32_t MINMATCH = 3;
constexpr int32_t MAXMATCH = 258;
constexpr int32_t HASHBITS = 15;
constexpr int32_t CHAINLIMIT = 48;  // candidates tried per position: enough for frames, still fast
constexpr int32_t GOODMATCH = 64;   // a match this long ends the search

struct BitWriter {
    std::vector<uint8_t>& out;
    uint32_t pending = 0;
    int32_t count = 0;
    // Fills bytes from the lowest bit up. Fewer than 8 bits remain pending after each call, and
    // `value` must have no bits set above `bits`, or they would corrupt what follows.
    void put(uint32_t value, int32_t bits) {
        pending |= value << count;
        count += bits;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(pending));
            pending >>= 8;
            count -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void putcode(uint32_t code, int32_t bits) {
        uint32_t reversed = 0;
        for (int32_t i = 0; i < bits; ++i) reversed |= ((code >> i) & 1) << (bits - 1 - i);
        put(reversed, bits);
    }
    // Pads the last partial byte with zero bits; it must follow the final code, or up to 7 bits
    // would be lost.
    void flush() {
        if (count > 0) out.push_back(static_cast<uint8_t>(pending));
        pending = 0;
        count = 0;
    }
};

// The fixed literal/length code of symbol 0..287.
void putsymbol(BitWriter& bits, int32_t symbol) {
    if (symbol < 144) bits.putcode(0x30 + symbol, 8);
    else if (symbol < 256) bits.putcode(0x190 + symbol - 144, 9);
    else if (symbol < 280) bits.putcode(symbol - 256, 7);
    else bits.putcode(0xC0 + symbol - 280, 8);
}

// Searches each table downwards for the largest base not above the value and sends the remainder
// as extra bits. Length 12 has base 11, so it becomes symbol 265 with the extra bit 1. Lengths
// start at 3 and distances at 1, the lowest bases, which ends both searches.
void putmatch(BitWriter& bits, int32_t length, int32_t distance) {
    int32_t l = 28;
    while (LENGTHBASE[l] > length) --l;
    putsymbol(bits, 257 + l);
    bits.put(static_cast<uint32_t>(length - LENGTHBASE[l]), LENGTHEXTRA[l]);
    int32_t d = 29;
    while (DISTANCEBASE[d] > distance) --d;
    bits.putcode(static_cast<uint32_t>(d), 5);
    bits.put(static_cast<uint32_t>(distance - DISTANCEBASE[d]), DISTANCEEXTRA[d]);
}

// Reads three bytes, so the caller must ensure they exist. Different triples can share a hash,
// which is why candidates are compared byte by byte.
uint32_t hash3(const uint8_t* at) {
    return ((static_cast<uint32_t>(at[0]) << 16 | static_cast<uint32_t>(at[1]) << 8 | at[2]) * 2654435761u) >>
           (32 - HASHBITS);
}

// Appends the block to `out`.
void deflateinto(std::vector<uint8_t>& out, const uint8_t* bytes, size_t length) {
    BitWriter bits{out};
    bits.put(1, 1);  // the final block
    bits.put(1, 2);  // fixed codes

    // `head` holds the newest position for each hash, and `previous`, indexed by position modulo
    // the window, links to the one before it; -1 ends a chain.
    std::vector<int32_t> head(size_t{1} << HASHBITS, -1);
    std::vector<int32_t> previous(WINDOW, -1);
    const auto total = static_cast<int64_t>(length);
    auto insert = [&](int64_t at) {
        if (at + MINMATCH > total) return;
        const uint32_t h = hash3(bytes + at);
        previous[at & (WINDOW - 1)] = head[h];
        head[h] = static_cast<int32_t>(at);
    };
    for (int64_t at = 0; at < total;) {
        int32_t bestlength = 0, bestdistance = 0;
        if (at + MINMATCH <= total) {
            const int32_t limit = static_cast<int32_t>(std::min<int64_t>(MAXMATCH, total - at));
            int32_t candidate = head[hash3(bytes + at)];
            for (int32_t tries = 0; candidate >= 0 && tries < CHAINLIMIT; ++tries) {
                const int64_t distance = at - candidate;
                // Chains run from newer to older positions, so the remaining candidates are
                // farther away still.
                if (distance > WINDOW) break;
                // The run may pass `at` itself: in "aaaa" a match at distance 1 repeats bytes that
                // it produces.
                int32_t run = 0;
                while (run < limit && bytes[candidate + run] == bytes[at + run]) ++run;
                // Only a strictly longer run replaces the best, so equal lengths keep the nearer
                // candidate and its smaller distance.
                if (run > bestlength) {
                    bestlength = run;
                    bestdistance = static_cast<int32_t>(distance);
                    if (run >= GOODMATCH) break;
                }
                const int32_t next = previous[candidate & (WINDOW - 1)];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestlength >= MINMATCH) {
            putmatch(bits, bestlength, bestdistance);
            // Positions inside the match are entered too, so later matches can start there.
            // Entering them only after the search keeps a position from finding itself at distance
            // 0.
            for (int32_t i = 0; i < bestlength; ++i) insert(at + i);
            at += bestlength;
        } else {
            putsymbol(bits, bytes[at]);
            insert(at);
            ++at;
        }
    }
    // Symbol 256 ends the block, and is written even for empty input.
    putsymbol(bits, 256);
    bits.flush();
}

}  // namespace

std::vector<uint8_t> deflatefixed(const uint8_t* bytes, size_t length) {
    std::vector<uint8_t> out;
    out.reserve(length / 2 + 64);
    deflateinto(out, bytes, length);
    return out;
}

std::vector<uint8_t> zlibcompress(const uint8_t* bytes, size_t length) {
    // The two header bytes announce deflate with a 32 KB window; read as one big-endian number
    // they must divide by 31, and 0x7801 = 31 * 991.
    std::vector<uint8_t> out{0x78, 0x01};
    out.reserve(length / 2 + 64);
    deflateinto(out, bytes, length);
    // The checksum covers the uncompressed bytes and is stored most significant byte first, unlike
    // the bit order of the block.
    const uint32_t check = adler32(bytes, length);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(check >> shift));
    return out;
}
