// Compression into zlib streams: deflate with the fixed Huffman codes and LZ77 matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes as one raw DEFLATE block with the fixed codes. Matches reach back up to 32768
// bytes and run up to 258 bytes. The work tables are allocated for the call; an allocation
// failure throws std::bad_alloc.
std::vector<uint8_t> deflatefixed(const uint8_t* bytes, size_t length);
// The same block as one zlib stream: header, the block, Adler-32.
std::vector<uint8_t> zlibcompress(const uint8_t* bytes, size_t length);
