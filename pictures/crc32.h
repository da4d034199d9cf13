// CRC-32 (the reflected polynomial 0xEDB88320) as used by PNG chunks, zip entries and packets.
#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 of `length` bytes. Pass the result of an earlier call as `crc` to continue a running
// checksum over data that arrives in pieces; 0 starts a new one.
uint32_t crc32(const uint8_t* data, size_t length, uint32_t crc = 0);
