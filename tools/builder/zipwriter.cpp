// Zip archive writer: local headers, entry data, central directory and end record.
#include "tools/builder/zipwriter.h"

#include <vector>

#include "pictures/crc32.h"
#include "pictures/deflater.h"
#include "pictures/zipformat.h"

namespace {

constexpr int VERSIONNEEDED = 20;  // deflate
constexpr int DOSTIME = 0;         // midnight
constexpr int DOSDATE = (46 << 9) | (1 << 5) | 1;  // 1 January 2026, so every run gives the same bytes

struct Written {
    uint32_t offset, crc, compressed, uncompressed;
    uint16_t method;
};

void putle32u(ByteBuffer &out, uint32_t value) { putle32(out, static_cast<int32_t>(value)); }

// The run of fields a local header and its directory entry have in common: from the version
// needed to extract up to the length of the extra field.
void putcommonfields(ByteBuffer &out, const Written &w, size_t namelength) {
    putle16(out, VERSIONNEEDED);
    putle16(out, 0);  // flags
    putle16(out, w.method);
    putle16(out, DOSTIME);
    putle16(out, DOSDATE);
    putle32u(out, w.crc);
    putle32u(out, w.compressed);
    putle32u(out, w.uncompressed);
    putle16(out, static_cast<int32_t>(namelength));
    putle16(out, 0);  // extra field
}

}  // namespace

ByteBuffer encodezip(std::span<const ZipEntrySource> entries, const std::string &comment) {
    ByteBuffer out;
    std::vector<Written> written;
    for (const ZipEntrySource &entry : entries) {
        const ByteBuffer packed = entry.deflated ? deflatefixed(entry.data.data(), entry.data.size()) : entry.data;
        const Written w{static_cast<uint32_t>(out.size()), crc32(entry.data.data(), entry.data.size()),
                        static_cast<uint32_t>(packed.size()), static_cast<uint32_t>(entry.data.size()),
                        entry.deflated ? ZIPMETHODDEFLATED : ZIPMETHODSTORED};
        putle32u(out, ZIPLOCALSIGNATURE);
        putcommonfields(out, w, entry.name.size());
        putbytes(out, reinterpret_cast<const uint8_t *>(entry.name.data()), entry.name.size());
        putbytes(out, packed.data(), packed.size());
        written.push_back(w);
    }
    const auto directory = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < entries.size(); i++) {
        const Written &w = written[i];
        putle32u(out, ZIPCENTRALSIGNATURE);
        putle16(out, VERSIONNEEDED);  // made by
        putcommonfields(out, w, entries[i].name.size());
        putle16(out, 0);  // comment
        putle16(out, 0);  // disk
        putle16(out, 0);  // internal attributes
        putle32(out, 0);  // external attributes
        putle32u(out, w.offset);
        putbytes(out, reinterpret_cast<const uint8_t *>(entries[i].name.data()), entries[i].name.size());
    }
    const auto directorysize = static_cast<uint32_t>(out.size() - directory);
    putle32u(out, ZIPENDSIGNATURE);
    putle16(out, 0);
    putle16(out, 0);
    putle16(out, static_cast<int32_t>(entries.size()));
    putle16(out, static_cast<int32_t>(entries.size()));
    putle32u(out, directorysize);
    putle32u(out, directory);
    putle16(out, static_cast<int32_t>(comment.size()));
    putbytes(out, reinterpret_cast<const uint8_t *>(comment.data()), comment.size());
    return out;
}
