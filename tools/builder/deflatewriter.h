// DEFLATE output for the data writers: greedy matching coded with the fixed Huffman code.
#pragma once

#include "tools/builder/bytewriter.h"

// A raw DEFLATE stream of one fixed-Huffman block; matches are found through a hash of three bytes.
ByteBuffer deflatefixed(const uint8_t *data, size_t length);

// A raw DEFLATE stream of stored blocks.
ByteBuffer deflatestored(const uint8_t *data, size_t length);

// A zlib stream (header, the DEFLATE stream, Adler-32) around either form.
ByteBuffer zlibwrap(const ByteBuffer &deflated, const uint8_t *data, size_t length);
