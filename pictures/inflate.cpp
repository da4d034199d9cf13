// DEFLATE decoding with resumable blocks: bit input in pieces, canonical Huffman tables, matches.
#include "pictures/inflate.h"

#include <cstring>

#include "pictures/deflatecodes.h"

namespace {

constexpr int MAXCODEBITS = 15;
constexpr int LENGTHSYMBOLS = 286;  // 286 and 287 exist only to complete the fixed code
constexpr int DISTANCESYMBOLS = 30;
constexpr int CODELENGTHSYMBOLS = 19;

constexpr uint8_t CODELENGTHORDER[CODELENGTHSYMBOLS] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                                        11, 4, 12, 3, 13, 2, 14, 1, 15};

enum class CodeKind { codelengths, symbols };

// Builds a canonical code from its code lengths. An over-subscribed set is refused; so is an
// incomplete one, except a single code of length 1 (a stream may have only one distance).
// A set without any code builds a code that decodes nothing.
int buildhuffman(HuffmanRec &code, const uint8_t *lengths, int count, int fastbits, CodeKind kind) {
    std::memset(code.counts, 0, sizeof code.counts);
    std::memset(code.fast, 0, sizeof code.fast);
    code.fastbits = fastbits;
    for (int i = 0; i < count; i++) code.counts[lengths[i]]++;
    code.counts[0] = 0;
    int longest = 0;
    for (int length = 1; length <= MAXCODEBITS; length++)
        if (code.counts[length] != 0) longest = length;
    if (longest == 0) return 0;
    int left = 1;
    for (int length = 1; length <= MAXCODEBITS; length++) {
        left = (left << 1) - code.counts[length];
        if (left < 0) return -1;
    }
    if (left > 0 && (kind == CodeKind::codelengths || longest != 1)) return -1;

    uint16_t offsets[MAXCODEBITS + 2];
    offsets[1] = 0;
    for (int length = 1; length <= MAXCODEBITS; length++)
        offsets[length + 1] = static_cast<uint16_t>(offsets[length] + code.counts[length]);
    uint16_t next[MAXCODEBITS + 2];
    std::memcpy(next, offsets, sizeof next);
    for (int symbol = 0; symbol < count; symbol++)
        if (lengths[symbol] != 0) code.symbols[next[lengths[symbol]]++] = static_cast<uint16_t>(symbol);

    // Short codes: every index whose low bits are the code, read least significant bit first.
    uint32_t canonical = 0;
    int index = 0;
    for (int length = 1; length <= fastbits; length++) {
        for (int k = 0; k < code.counts[length]; k++, index++, canonical++) {
            uint32_t reversed = 0;
            for (int bit = 0; bit < length; bit++) reversed |= ((canonical >> bit) & 1) << (length - 1 - bit);
            const auto entry = static_cast<uint16_t>((code.symbols[index] << 4) | length);
            for (uint32_t fill = reversed; fill < (1u << fastbits); fill += 1u << length) code.fast[fill] = entry;
        }
        canonical <<= 1;
    }
    return 0;
}

// The fixed codes of block type 1, built on first use.
struct FixedCodes {
    HuffmanRec lengths;
    HuffmanRec distances;
    bool built;
};
FixedCodes fixedcodes;

void buildfixedcodes() {
    if (fixedcodes.built) return;
    uint8_t lengths[288];
    for (int i = 0; i < 288; i++) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    buildhuffman(fixedcodes.lengths, lengths, 288, LENGTHFASTBITS, CodeKind::symbols);
    // 32 codes of 5 bits, the last two unused, so that the code is complete.
    uint8_t distances[32];
    std::memset(distances, 5, sizeof distances);
    buildhuffman(fixedcodes.distances, distances, 32, DISTANCEFASTBITS, CodeKind::symbols);
    fixedcodes.built = true;
}

// The decoder's bit input and output position, held in locals while a block is decoded: output
// stores could otherwise alias the state and force every field back to memory.
struct Cursor {
    InflateRec &state;
    uint64_t bits;
    int bitcount;
    const uint8_t *input;
    size_t inputposition;
    size_t inputsize;

    explicit Cursor(InflateRec &s)
        : state(s), bits(s.bits), bitcount(s.bitcount), input(s.input), inputposition(s.inputposition),
          inputsize(s.inputsize) {}
    void save() {
        state.bits = bits;
        state.bitcount = bitcount;
        state.input = input;
        state.inputposition = inputposition;
        state.inputsize = inputsize;
    }
    // Asks for the next input piece; false when there is none.
    bool nextpiece() {
        if (state.refill == nullptr) return false;
        save();
        const bool more = state.refill(state);
        input = state.input;
        inputposition = state.inputposition;
        inputsize = state.inputsize;
        return more;
    }
    // Tops the bit buffer up to at least 57 bits; past the end of the input it is padded with
    // zero bytes, which `overrun` later tells apart from real ones. The fast path loads eight
    // bytes but counts only the whole ones that fit: the bits above `bitcount` are then copies
    // of the next input bytes, which the next load writes over with the same values.
    void fill() {
        if (bitcount > 56) return;
        if (inputsize - inputposition >= 8) {
            uint64_t word = 0;
            for (int i = 7; i >= 0; i--) word = word << 8 | input[inputposition + i];
            bits |= word << bitcount;
            inputposition += (63 - bitcount) >> 3;
            bitcount |= 56;
            return;
        }
        while (bitcount <= 56) {
            if (inputposition < inputsize) {
                bits |= static_cast<uint64_t>(input[inputposition++]) << bitcount;
            } else if (state.padbytes == 0 && nextpiece()) {
                continue;
            } else {
                state.padbytes++;
            }
            bitcount += 8;
        }
    }
    bool overrun() const { return bitcount < state.padbytes * 8; }
    uint32_t take(int count) {
        const auto value = static_cast<uint32_t>(bits & ((uint64_t{1} << count) - 1));
        bits >>= count;
        bitcount -= count;
        return value;
    }
    // Needs at least MAXCODEBITS bits in the buffer; -1 for a code the table does not hold.
    int decode(const HuffmanRec &code) {
        const uint16_t entry = code.fast[bits & ((1u << code.fastbits) - 1)];
        if (entry != 0) {
            const int length = entry & 15;
            bits >>= length;
            bitcount -= length;
            return entry >> 4;
        }
        int value = 0, first = 0, index = 0;
        for (int length = 1; length <= MAXCODEBITS; length++) {
            value |= static_cast<int>((bits >> (length - 1)) & 1);
            const int count = code.counts[length];
            if (value - first < count) {
                bits >>= length;
                bitcount -= length;
                return code.symbols[index + value - first];
            }
            index += count;
            first = (first + count) << 1;
            value <<= 1;
        }
        return -1;
    }
};

int fail(InflateRec &state) {
    state.stage = InflateStage::failed;
    return -1;
}

// Reads the code lengths of a dynamic block and builds its two codes.
int readdynamiccodes(Cursor &in) {
    InflateRec &state = in.state;
    in.fill();
    const int lengthcount = static_cast<int>(in.take(5)) + 257;
    const int distancecount = static_cast<int>(in.take(5)) + 1;
    const int codelengthcount = static_cast<int>(in.take(4)) + 4;
    if (lengthcount > LENGTHSYMBOLS || distancecount > DISTANCESYMBOLS) return -1;
    uint8_t codelengths[CODELENGTHSYMBOLS] = {};
    for (int i = 0; i < codelengthcount; i++) {
        in.fill();
        codelengths[CODELENGTHORDER[i]] = static_cast<uint8_t>(in.take(3));
    }
    if (in.overrun()) return -1;
    HuffmanRec &codelengthcode = state.dynamiclengths;  // reused: the length code is built after it
    if (buildhuffman(codelengthcode, codelengths, CODELENGTHSYMBOLS, LENGTHFASTBITS, CodeKind::codelengths) != 0)
        return -1;
    uint8_t lengths[LENGTHSYMBOLS + DISTANCESYMBOLS];
    const int total = lengthcount + distancecount;
    for (int i = 0; i < total;) {
        in.fill();
        const int symbol = in.decode(codelengthcode);
        if (symbol < 0) return -1;
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t value = 0;
        int repeat;
        if (symbol == 16) {
            if (i == 0) return -1;
            value = lengths[i - 1];
            repeat = 3 + static_cast<int>(in.take(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<int>(in.take(3));
        } else {
            repeat = 11 + static_cast<int>(in.take(7));
        }
        if (repeat > total - i) return -1;
        while (repeat-- > 0) lengths[i++] = value;
    }
    if (in.overrun() || lengths[256] == 0) return -1;
    if (buildhuffman(state.dynamiclengths, lengths, lengthcount, LENGTHFASTBITS, CodeKind::symbols) != 0 ||
        buildhuffman(state.dynamicdistances, lengths + lengthcount, distancecount, DISTANCEFASTBITS,
                     CodeKind::symbols) != 0)
        return -1;
    state.lengthcode = &state.dynamiclengths;
    state.distancecode = &state.dynamicdistances;
    return 0;
}

// Reads a block header and sets the stage for the block's body.
int readblockheader(Cursor &in) {
    InflateRec &state = in.state;
    in.fill();
    state.lastblock = in.take(1) != 0;
    const uint32_t type = in.take(2);
    if (in.overrun()) return -1;
    if (type == 0) {
        in.take(in.bitcount & 7);
        in.fill();
        const uint32_t length = in.take(16);
        const uint32_t check = in.take(16);
        if (in.overrun() || (length ^ 0xFFFF) != check) return -1;
        state.storedleft = length;
        state.stage = InflateStage::stored;
        return 0;
    }
    if (type == 1) {
        buildfixedcodes();
        state.lengthcode = &fixedcodes.lengths;
        state.distancecode = &fixedcodes.distances;
    } else if (type != 2 || readdynamiccodes(in) != 0) {
        return -1;
    }
    state.stage = InflateStage::codes;
    return 0;
}

// Copies a stored block's bytes: first those already in the bit buffer, then from the input.
int copystored(Cursor &in, uint8_t *output, size_t &position, size_t limit) {
    InflateRec &state = in.state;
    while (state.storedleft > 0 && position < limit) {
        if (in.bitcount >= 8) {
            output[position++] = static_cast<uint8_t>(in.take(8));
            state.storedleft--;
            if (in.overrun()) return -1;
            continue;
        }
        // The buffer may still hold look-ahead copies of the bytes about to be copied directly.
        in.bits = 0;
        if (in.inputposition == in.inputsize && (state.padbytes != 0 || !in.nextpiece())) return -1;
        size_t count = in.inputsize - in.inputposition;
        if (count > state.storedleft) count = state.storedleft;
        if (count > limit - position) count = limit - position;
        std::memcpy(output + position, in.input + in.inputposition, count);
        in.inputposition += count;
        position += count;
        state.storedleft -= static_cast<uint32_t>(count);
    }
    return 0;
}

// Copies a match; it may overlap the bytes it produces.
inline void copymatch(uint8_t *output, size_t &position, uint32_t distance, uint32_t count) {
    uint8_t *to = output + position;
    const uint8_t *from = to - distance;
    position += count;
    if (distance >= 8 && count >= 8) {
        while (count >= 8) {
            std::memcpy(to, from, 8);
            to += 8;
            from += 8;
            count -= 8;
        }
    }
    while (count-- > 0) *to++ = *from++;
}

// Decodes Huffman symbols until the block ends or the output limit is reached.
int decodecodes(Cursor &in, uint8_t *output, size_t &position, size_t limit) {
    InflateRec &state = in.state;
    const HuffmanRec &lengthcode = *state.lengthcode;
    const HuffmanRec &distancecode = *state.distancecode;
    for (;;) {
        if (state.copyleft > 0) {
            const size_t room = limit - position;
            const uint32_t count = state.copyleft < room ? state.copyleft : static_cast<uint32_t>(room);
            copymatch(output, position, state.copydistance, count);
            state.copyleft -= count;
            if (state.copyleft > 0) return 1;
        }
        in.fill();
        if (position >= limit) {
            // A full output may still be followed by the block's end, which produces nothing.
            const uint64_t bits = in.bits;
            const int bitcount = in.bitcount;
            if (in.decode(lengthcode) != 256 || in.overrun()) {
                in.bits = bits;
                in.bitcount = bitcount;
                return 1;
            }
            state.stage = state.lastblock ? InflateStage::done : InflateStage::header;
            return 0;
        }
        int symbol = in.decode(lengthcode);
        if (symbol < 256) {
            if (symbol < 0 || in.overrun()) return -1;
            output[position++] = static_cast<uint8_t>(symbol);
            continue;
        }
        if (symbol == 256) {
            if (in.overrun()) return -1;
            state.stage = state.lastblock ? InflateStage::done : InflateStage::header;
            return 0;
        }
        symbol -= 257;
        if (symbol >= 29) return -1;
        const uint32_t length = LENGTHBASE[symbol] + in.take(LENGTHEXTRA[symbol]);
        const int distancesymbol = in.decode(distancecode);
        if (distancesymbol < 0 || distancesymbol >= DISTANCESYMBOLS) return -1;
        const uint32_t distance = DISTANCEBASE[distancesymbol] + in.take(DISTANCEEXTRA[distancesymbol]);
        if (in.overrun() || distance > position) return -1;
        state.copyleft = length;
        state.copydistance = distance;
    }
}

}  // namespace

void inflatestart(InflateRec &state, const uint8_t *input, size_t inputsize, uint8_t *output) {
    state.input = input;
    state.inputsize = inputsize;
    state.refill = nullptr;
    state.refillcontext = nullptr;
    state.inputposition = 0;
    state.bits = 0;
    state.bitcount = 0;
    state.padbytes = 0;
    state.output = output;
    state.outputposition = 0;
    state.stage = InflateStage::header;
    state.lastblock = false;
    state.storedleft = 0;
    state.copyleft = 0;
    state.copydistance = 0;
    state.lengthcode = nullptr;
    state.distancecode = nullptr;
}

int inflateoutput(InflateRec &state, size_t outputlimit) {
    Cursor in(state);
    size_t position = state.outputposition;
    int result = 0;
    while (result == 0) {
        switch (state.stage) {
        case InflateStage::done: in.save(); state.outputposition = position; return 0;
        case InflateStage::failed: in.save(); state.outputposition = position; return -1;
        case InflateStage::header:
            if (readblockheader(in) != 0) result = -1;
            break;
        case InflateStage::stored:
            if (copystored(in, state.output, position, outputlimit) != 0) {
                result = -1;
            } else if (state.storedleft == 0) {
                state.stage = state.lastblock ? InflateStage::done : InflateStage::header;
            } else {
                result = 1;
            }
            break;
        case InflateStage::codes: result = decodecodes(in, state.output, position, outputlimit); break;
        }
    }
    in.save();
    state.outputposition = position;
    if (result < 0) return fail(state);
    return result;
}

int inflateskipzlibheader(InflateRec &state) {
    Cursor in(state);
    in.fill();
    const uint32_t method = in.take(8);
    const uint32_t flags = in.take(8);
    in.save();
    if (in.overrun() || (method & 15) != 8 || (method >> 4) > 7 || (flags & 0x20) != 0 ||
        (method * 256 + flags) % 31 != 0)
        return fail(state);
    return 0;
}

size_t inflateslide(InflateRec &state) {
    if (state.outputposition <= INFLATEWINDOWBYTES) return 0;
    const size_t shift = state.outputposition - INFLATEWINDOWBYTES;
    std::memmove(state.output, state.output + shift, INFLATEWINDOWBYTES);
    state.outputposition = INFLATEWINDOWBYTES;
    return shift;
}

int64_t inflatebuffer(const uint8_t *input, size_t inputsize, uint8_t *output, size_t outputsize) {
    InflateRec state;
    inflatestart(state, input, inputsize, output);
    if (inflateoutput(state, outputsize) != 0) return -1;
    return static_cast<int64_t>(state.outputposition);
}
