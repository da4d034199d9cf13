// The one open zip entry: stored entries read in place, deflated ones decoded as they are read.
#pragma once

#include <cstdint>
#include <cstdio>

#include "pictures/inflate.h"

constexpr int ZIPINPUTBYTES = 65536;                     // compressed bytes fetched at once
constexpr int ZIPOUTPUTBYTES = INFLATEWINDOWBYTES * 3;  // the window and room to decode ahead

struct ZipEntryRec {
    FILE *file;                 // the archive, or null when no entry is open
    uint16_t method;            // stored or deflated
    int64_t datastart;          // file offset of the entry's first data byte
    uint32_t compressedsize;
    uint32_t uncompressedsize;
    uint32_t position;          // in the uncompressed data
    int64_t fileposition;       // where the file stands, so stored reads need no seek
    uint32_t compressedfetched;  // deflated: compressed bytes read into `input` so far
    uint64_t decodedtotal;      // deflated: bytes decoded from the entry's start
    InflateRec inflate;
    uint8_t input[ZIPINPUTBYTES];
    uint8_t output[ZIPOUTPUTBYTES];  // the last decodedtotal bytes, or at least the window of them
};

extern ZipEntryRec zipentry;  // the active entry

// Opens an entry by name as the active one, closing any other first. Returns the active entry, or
// null when the name is not indexed or the entry cannot be read (unknown method, encryption,
// zip64 sizes or a damaged local header, the last three with a message).
ZipEntryRec *openzipentry(const char *name);

// Reads from the position on; the bytes delivered (0 when no entry is open or count is not positive).
int32_t readzipentry(void *buffer, int32_t count);

// origin 0 start, 1 current, 2 end; the new position clamped to 0..size, or -1 with no entry open.
int32_t seekzipentry(int32_t offset, int origin);

int32_t tellzipentry();  // position, or -1 with no entry open
void closezipentry();
