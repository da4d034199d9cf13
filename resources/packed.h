// Packed record streams: arrays of records as byte-wise deltas in LZW-packed blocks, as saved games use them.
#pragma once

#include <cstdint>
#include <cstdio>

// Stream layout, all integers little-endian:
//   An array of `count` records of `size` bytes (size above PACKBLOCKLIMIT: size x count records
//   of 1 byte; a count of 0 still holds one record) becomes a byte stream: the first record as
//   it is, every later one as its byte-wise difference from the record before it (mod 256).
//   The stream is cut into blocks of PACKBLOCKLIMIT / size whole records (the last may hold
//   fewer), each written as an int16 length L followed by L bytes of packed block.
// Packed block:
//   int16 n: the block's length unpacked (1..PACKBLOCKLIMIT);
//   int16 k: the code count, 0 when the n bytes follow stored as they are (L = n + 4);
//   otherwise the LZW code stream, least significant bit first. Codes 0..255 are the single
//   bytes; the i-th code read creates entry 256 + i. With m the next free code and a the
//   smallest power of two at least m (w = log2 a), a code c takes w - 1 bits when
//   c mod a/2 > (m - 1) mod a/2, else w bits. The reader reads codes until m reaches k; the
//   writer adds the last code once more, which the reader never reads.
constexpr int PACKBLOCKLIMIT = 16384;       // bytes of records per block, unpacked
constexpr int PACKHEADERBYTES = 4;          // n and k
constexpr int PACKLENGTHBYTES = 2;          // the int16 L before each block
constexpr int PACKEDBLOCKLIMIT = 17408;     // room for one packed block and its stream's slack
constexpr int PACKCODELIMIT = 17408;        // dictionary entries: 256 roots and one per code
constexpr int PACKWORKBUFFERS = 5;

// The five work buffers, in the memory cache and reused between calls: the packed block, two
// dictionary tables, the block being gathered, and the unpacked block. Their locks are 200
// during a call and 1 between calls, so the cache may take them back; a buffer taken back is
// placed again by the next call.
constexpr int32_t PACKWORKBYTES[PACKWORKBUFFERS] = {17408, 34816, 34816, 16384, 17408};
extern uint8_t *packworkbuffers[PACKWORKBUFFERS];  // owner pointers of the cache blocks, null until placed
extern uint8_t packworklocks[PACKWORKBUFFERS];     // their cache locks

// Compresses `length` (1..PACKBLOCKLIMIT) input bytes into a packed block at `output`
// (PACKEDBLOCKLIMIT bytes of room) and returns its length L: packed when that is shorter than
// the input, else stored with L = length + 4. Uses the dictionary work buffers.
int32_t packblock(const uint8_t *input, int32_t length, uint8_t *output);

// Expands the packed block of `packedlength` bytes into the unpacked work buffer and returns n,
// or -1 when the block is damaged: a header outside its limits, a stored block whose length
// disagrees with L, a code that is not yet defined, a stream that ends early or expands to
// anything but n bytes.
int32_t unpackblock(const uint8_t *packed, int32_t packedlength);

// The unpacked work buffer that unpackblock fills.
const uint8_t *unpackedblock();

// Appends the array to the open file. Write errors are left to the caller (ferror).
void writepacked(const void *records, int32_t size, int32_t count, FILE *file);

// Reads an array written by writepacked from the resource handle into `records` (room for
// max(count, 1) records) and returns count, or -1 when a block length or a block cannot be read
// in full, or a block is damaged or does not hold the bytes its records need; records already
// filled then stay filled.
int32_t readpacked(void *records, int32_t size, int32_t count, int handle);
