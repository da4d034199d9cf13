// Growing byte buffers for the data writers, with explicit little- and big-endian stores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using ByteBuffer = std::vector<uint8_t>;

void putbyte(ByteBuffer& out, uint8_t value);
void putle16(ByteBuffer& out, int32_t value);
void putle32(ByteBuffer& out, int32_t value);
void putbe32(ByteBuffer& out, uint32_t value);
void putbytes(ByteBuffer& out, const uint8_t* data, size_t length);

// The whole file at `path`; empty when it is missing or cannot be read.
ByteBuffer readbytesfile(const std::string& path);

// Writes the whole buffer to `path`; false (with a message on standard error) on failure.
bool writebytesfile(const std::string& path, const ByteBuffer& bytes);
