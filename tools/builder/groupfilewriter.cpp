// Group file layout: signature, entry count, 16-byte directory entries, then the data.
#include "tools/builder/groupfilewriter.h"

#include <cstdint>
#include <cstring>

#include "resources/groupfiles.h"

// Packs named byte buffers into one archive: names and sizes are checked first, then the directory
// and the data are written in the same entry order. No offsets are stored, so a reader finds an
// entry by adding up the sizes before it.
ByteBuffer encodegroupfile(std::span<const GroupEntry> entries) {
    ByteBuffer out;
    // Summed in 64 bits, so that a total beyond int32 is noticed instead of wrapping.
    int64_t total = 16;
    for (const GroupEntry& entry : entries) {
        if (entry.name.empty() || entry.name.size() > static_cast<size_t>(GROUPNAMELENGTH)) return {};
        total += 16 + static_cast<int64_t>(entry.data.size());
    }
    if (total > INT32_MAX) return {};
    putbytes(out, reinterpret_cast<const uint8_t*>(GROUPSIGNATURE), std::strlen(GROUPSIGNATURE));
    putle32(out, static_cast<int32_t>(entries.size()));
    for (const GroupEntry& entry : entries) {
        // Short names are padded with zero bytes; one of full length has no terminator.
        uint8_t name[GROUPNAMELENGTH] = {};
        std::memcpy(name, entry.name.data(), entry.name.size());
        putbytes(out, name, GROUPNAMELENGTH);
        putle32(out, static_cast<int32_t>(entry.data.size()));
    }
    for (const GroupEntry& entry : entries) putbytes(out, entry.data.data(), entry.data.size());
    return out;
}
