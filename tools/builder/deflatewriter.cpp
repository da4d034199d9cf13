// DEFLATE encoders: stored blocks, and one fixed-Huffman block with greedy hash-chain matching.
#include "tools/builder/deflatewriter.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t STOREDBLOCKLIMIT = 65535;
constexpr int WINDOW = 32768;
constexpr int MINMATCH = 3;
constexpr int MAXMATCH = 258;
constexpr int HASHBITS = 15;
constexpr int CHAINLIMIT = 32;  // candidates tried per position

constexpr uint16_t LENGTHBASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LENGTHEXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DISTANCEBASE[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                       33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DISTANCEEXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct BitWriter {
    ByteBuffer &out;
    uint32_t bits = 0;
    int count = 0;
    void put(uint32_t value, int length) {  // least significant bit first
        bits |= value << count;
        count += length;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    void putcode(uint32_t code, int length) {  // Huffman codes go most significant bit first
        uint32_t reversed = 0;
        for (int i = 0; i < length; i++) reversed |= ((code >> i) & 1) << (length - 1 - i);
        put(reversed, length);
    }
    void flush() {
        if (count > 0) out.push_back(static_cast<uint8_t>(bits));
        bits = 0;
        count = 0;
    }
};

void putsymbol(BitWriter &writer, int symbol) {
    if (symbol < 144) writer.putcode(0x30 + symbol, 8);
    else if (symbol < 256) writer.putcode(0x190 + symbol - 144, 9);
    else if (symbol < 280) writer.putcode(symbol - 256, 7);
    else writer.putcode(0xC0 + symbol - 280, 8);
}

void putmatch(BitWriter &writer, int length, int distance) {
    int l = 28;
    while (LENGTHBASE[l] > length) l--;
    putsymbol(writer, 257 + l);
    writer.put(static_cast<uint32_t>(length - LENGTHBASE[l]), LENGTHEXTRA[l]);
    int d = 29;
    while (DISTANCEBASE[d] > distance) d--;
    writer.putcode(static_cast<uint32_t>(d), 5);
    writer.put(static_cast<uint32_t>(distance - DISTANCEBASE[d]), DISTANCEEXTRA[d]);
}

uint32_t hashat(const uint8_t *p) { return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & ((1u << HASHBITS) - 1); }

uint32_t adler32(const uint8_t *data, size_t length) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < length; i++) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

}  // namespace

ByteBuffer deflatefixed(const uint8_t *data, size_t length) {
    ByteBuffer out;
    BitWriter writer{out};
    writer.put(1, 1);  // the last block
    writer.put(1, 2);  // fixed Huffman
    std::vector<int32_t> head(1u << HASHBITS, -1), previous(length, -1);
    size_t at = 0;
    auto remember = [&](size_t position) {
        if (position + MINMATCH > length) return;
        const uint32_t hash = hashat(data + position);
        previous[position] = head[hash];
        head[hash] = static_cast<int32_t>(position);
    };
    while (at < length) {
        int bestlength = 0, bestdistance = 0;
        if (at + MINMATCH <= length) {
            int32_t candidate = head[hashat(data + at)];
            const int limit = static_cast<int>(std::min<size_t>(MAXMATCH, length - at));
            for (int tries = 0; candidate >= 0 && tries < CHAINLIMIT; tries++, candidate = previous[candidate]) {
                const int distance = static_cast<int>(at - candidate);
                if (distance > WINDOW) break;
                int matched = 0;
                while (matched < limit && data[candidate + matched] == data[at + matched]) matched++;
                if (matched > bestlength) {
                    bestlength = matched;
                    bestdistance = distance;
                }
            }
        }
        if (bestlength >= MINMATCH) {
            putmatch(writer, bestlength, bestdistance);
            for (int i = 0; i < bestlength; i++) remember(at + i);
            at += bestlength;
        } else {
            putsymbol(writer, data[at]);
            remember(at);
            at++;
        }
    }
    putsymbol(writer, 256);
    writer.flush();
    return out;
}

ByteBuffer deflatestored(const uint8_t *data, size_t length) {
    ByteBuffer out;
    size_t position = 0;
    do {
        const size_t count = std::min(STOREDBLOCKLIMIT, length - position);
        putbyte(out, position + count == length ? 1 : 0);
        putle16(out, static_cast<int32_t>(count));
        putle16(out, static_cast<int32_t>(~count & 0xFFFF));
        putbytes(out, data + position, count);
        position += count;
    } while (position < length);
    return out;
}

ByteBuffer zlibwrap(const ByteBuffer &deflated, const uint8_t *data, size_t length) {
    ByteBuffer out;
    putbyte(out, 0x78);
    putbyte(out, 0x01);
    putbytes(out, deflated.data(), deflated.size());
    putbe32(out, adler32(data, length));
    return out;
}
