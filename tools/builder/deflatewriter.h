// DEFLATE output for the data writers: stored blocks here; the fixed-Huffman block
// (deflatefixed) is the engine's own compressor.
#pragma once

#include "pictures/deflater.h"
#include "tools/builder/bytewriter.h"

// A raw DEFLATE stream of stored blocks.
ByteBuffer deflatestored(const uint8_t *data, size_t length);

// A zlib stream (header, the DEFLATE stream, Adler-32) around either form.
ByteBuffer zlibwrap(const ByteBuffer &deflated, const uint8_t *data, size_t length);
