// DEFLATE decoding (stored, fixed and dynamic Huffman blocks), shared by PNG pictures and zip entries.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int INFLATEWINDOWBYTES = 32768;  // the farthest a match may reach back
constexpr int LENGTHFASTBITS = 9;          // literal/length codes up to this length decode by one lookup
constexpr int DISTANCEFASTBITS = 6;        // distance codes likewise
constexpr int HUFFMANSYMBOLLIMIT = 288;    // literal/length alphabet, the largest of the three

// One canonical Huffman code: a lookup for short codes, counts and symbols for the longer ones.
struct HuffmanRec {
    uint16_t fast[1 << LENGTHFASTBITS];  // (symbol << 4) | length, or 0 for a longer code
    uint16_t counts[16];                 // codes of each length
    uint16_t symbols[HUFFMANSYMBOLLIMIT];  // symbols in code order
    int fastbits;
};

enum class InflateStage : uint8_t { header, stored, codes, done, failed };

// A decoder that can stop whenever its output limit is reached and resume there later. Input
// comes in pieces: when a piece is used up, `refill` (when set) is asked to point `input` at the
// next one and returns false at the end. Output goes to `output`, whose first `outputposition`
// bytes are the data decoded so far (or at least the last INFLATEWINDOWBYTES of it).
struct InflateRec {
    const uint8_t *input;
    size_t inputsize;
    size_t inputposition;
    bool (*refill)(InflateRec &);
    void *refillcontext;  // the refill's own state
    uint64_t bits;        // pending input bits, least significant first
    int bitcount;
    int padbytes;         // zero bytes fed after the input ended; reading into them is an error
    uint8_t *output;
    size_t outputposition;
    InflateStage stage;
    bool lastblock;
    uint32_t storedleft;     // bytes still to copy from a stored block
    uint32_t copyleft;       // bytes still to copy from an interrupted match
    uint32_t copydistance;
    const HuffmanRec *lengthcode;
    const HuffmanRec *distancecode;
    HuffmanRec dynamiclengths;
    HuffmanRec dynamicdistances;
};

// Makes the decoder ready for a raw DEFLATE stream in `input` with output into `output`.
void inflatestart(InflateRec &state, const uint8_t *input, size_t inputsize, uint8_t *output);

// Decodes until outputposition reaches `outputlimit` or the stream ends. Returns 1 when the
// limit was reached with more to come, 0 at the end of the last block, -1 for a damaged or
// truncated stream (a distance beyond the data decoded, a bad code set, a failed stored-length
// check, input that ends early); the output decoded before the fault stays.
int inflateoutput(InflateRec &state, size_t outputlimit);

// Checks a zlib header (deflate method, window at most 32 KiB, no preset dictionary) and skips it.
// The input must already hold its first two bytes or refill must deliver them. 0, or -1.
int inflateskipzlibheader(InflateRec &state);

// Moves the last INFLATEWINDOWBYTES of output to the buffer's start so that decoding can go on in
// a buffer of bounded size; returns how many bytes the data moved back (0 when nothing moved).
size_t inflateslide(InflateRec &state);

// Decodes a whole raw DEFLATE stream into `output`; the decoded byte count, or -1 when the stream
// is damaged or does not fit in `outputsize` bytes.
int64_t inflatebuffer(const uint8_t *input, size_t inputsize, uint8_t *output, size_t outputsize);
