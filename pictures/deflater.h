// Compression into zlib streams: deflate with the fixed Huffman codes and LZ77 matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes as one zlib stream: header, one deflate block with the fixed codes, Adler-32.
// Matches reach back up to 32768 bytes and run up to 258 bytes. The work tables are allocated
// for the call; an allocation failure throws std::bad_alloc.
std::vector<uint8_t> zlibcompress(const uint8_t* bytes, size_t length);
