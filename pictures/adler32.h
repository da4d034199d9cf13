// Adler-32, the checksum that ends a zlib stream.
#pragma once

#include <cstddef>
#include <cstdint>

// Adler-32 of `length` bytes.
uint32_t adler32(const uint8_t* bytes, size_t length);
