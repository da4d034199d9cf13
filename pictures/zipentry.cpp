// The active zip entry: opening through the local header, reading stored and deflated data, seeking.
#include "pictures/zipentry.h"

#include <sys/stat.h>

#include <cstring>

#include "console/osd.h"
#include "pictures/zipformat.h"
#include "pictures/zipindex.h"
#include "system/regularfile.h"
#include "world/byteformat.h"

// Serves reads from one archive entry at a time, with all state kept in this single record.
// openzipentry finds the name in the index, checks the local header and fills the record, after
// which readzipentry branches by method to readstored or readdeflated. Seeking only changes
// `position`; the next read catches up, by a file seek for stored data and by decoding forward or
// restarting for deflated data. A null `file` means that nothing is open.
ZipEntryRec zipentry = {};

namespace {

// Reads the next piece of compressed data for the decoder; false when the entry's data is used up.
bool refillentry(InflateRec &state) {
    ZipEntryRec &entry = *static_cast<ZipEntryRec *>(state.refillcontext);
    const uint32_t left = entry.compressedsize - entry.compressedfetched;
    if (left == 0) return false;
    const int64_t at = entry.datastart + entry.compressedfetched;
    if (entry.fileposition != at && fseeko(entry.file, at, SEEK_SET) != 0) return false;
    // Fetches at most one input buffer: 150000 compressed bytes arrive as 65536, 65536 and 18928.
    // A short read is accepted, and only a read of no bytes counts as the end.
    const size_t wanted = left < ZIPINPUTBYTES ? left : ZIPINPUTBYTES;
    const size_t got = std::fread(entry.input, 1, wanted, entry.file);
    entry.fileposition = at + static_cast<int64_t>(got);
    if (got == 0) return false;
    entry.compressedfetched += static_cast<uint32_t>(got);
    state.input = entry.input;
    state.inputsize = got;
    state.inputposition = 0;
    return true;
}

// Starts the decoder with no input, so its first need for data goes to refillentry, which begins
// at `datastart` because `compressedfetched` is 0. `position` stays as it is, so the next read
// decodes past everything before it.
void restartdecoding(ZipEntryRec &entry) {
    inflatestart(entry.inflate, entry.input, 0, entry.output);
    entry.inflate.refill = refillentry;
    entry.inflate.refillcontext = &entry;
    entry.compressedfetched = 0;
    entry.decodedtotal = 0;
}

int32_t readstored(ZipEntryRec &entry, uint8_t *buffer, uint32_t count) {
    const int64_t at = entry.datastart + entry.position;
    // Sequential reads find the file already in place. The seek is needed for the first read,
    // where `fileposition` is -1, and after seekzipentry has moved `position`.
    if (entry.fileposition != at) {
        if (fseeko(entry.file, at, SEEK_SET) != 0) return 0;
        entry.fileposition = at;
    }
    const size_t got = std::fread(buffer, 1, count, entry.file);
    entry.fileposition += static_cast<int64_t>(got);
    entry.position += static_cast<uint32_t>(got);
    return static_cast<int32_t>(got);
}

// Delivers position .. position + count from the window, decoding forward as far as needed and
// starting again from the entry's first byte when the position has left the window.
int32_t readdeflated(ZipEntryRec &entry, uint8_t *buffer, uint32_t count) {
    InflateRec &state = entry.inflate;
    // The buffer holds the entry's bytes from `decodedtotal - outputposition` on. With 200000
    // decoded and an output position of 50000 it starts at 150000: position 160000 is copied from
    // offset 10000, while 140000 needs a restart.
    if (entry.position < entry.decodedtotal - state.outputposition) restartdecoding(entry);
    const uint64_t end = static_cast<uint64_t>(entry.position) + count;
    uint32_t delivered = 0;
    while (entry.position < end) {
        const uint64_t windowstart = entry.decodedtotal - state.outputposition;
        if (entry.position < entry.decodedtotal) {
            const uint64_t available = (entry.decodedtotal < end ? entry.decodedtotal : end) - entry.position;
            std::memcpy(buffer + delivered, entry.output + (entry.position - windowstart), available);
            delivered += static_cast<uint32_t>(available);
            entry.position += static_cast<uint32_t>(available);
            continue;
        }
        if (state.stage == InflateStage::done || state.stage == InflateStage::failed) break;
        // Reached only when `position` is at or past `decodedtotal`, so sliding drops no byte that
        // is still to be delivered.
        if (state.outputposition == ZIPOUTPUTBYTES) inflateslide(state);
        const size_t before = state.outputposition;
        const int result = inflateoutput(state, ZIPOUTPUTBYTES);
        entry.decodedtotal += state.outputposition - before;
        // An error that still produced output goes round again, so those bytes are delivered
        // first; without output the loop has to end here.
        if (result < 0 && state.outputposition == before) break;
    }
    return static_cast<int32_t>(delivered);
}

}  // namespace

// Closes the previous entry before the lookup, so a failed open leaves nothing open. `zipentry` is
// filled only after every check has passed; until then each refusal closes the local `file`
// itself.
ZipEntryRec *openzipentry(const char *name) {
    closezipentry();
    const int32_t found = findzipentry(name);
    if (found < 0) return nullptr;
    const ZipRecordRec record = ziprecordat(found);
    const char *archive = reinterpret_cast<const char *>(zipnamepool + record.archive);
    FILE *file = openregularstream(archive);
    if (file == nullptr) return nullptr;
    uint8_t header[ZIPLOCALHEADERBYTES];
    if (fseeko(file, record.localheader, SEEK_SET) != 0 ||
        std::fread(header, 1, ZIPLOCALHEADERBYTES, file) != ZIPLOCALHEADERBYTES ||
        readleu32(header) != ZIPLOCALSIGNATURE) {
        OSD_PrintText("%s: zip entry %s has no local header\n", archive, name);
        std::fclose(file);
        return nullptr;
    }
    const uint16_t flags = readleu16(header + ZIPLOCALFLAGS);
    const uint16_t method = readleu16(header + ZIPLOCALMETHOD);
    uint32_t compressed = readleu32(header + ZIPLOCALCOMPRESSED);
    uint32_t uncompressed = readleu32(header + ZIPLOCALUNCOMPRESSED);
    // With a data descriptor the local sizes are zeros; the central directory has the real ones.
    if (flags & ZIPFLAGDESCRIPTOR) {
        compressed = record.compressedsize;
        uncompressed = record.uncompressedsize;
    }
    // Tested after the descriptor case has replaced the sizes, so the limits apply to the values
    // really used. The INT32_MAX limit keeps every position within the int32_t that seekzipentry
    // and tellzipentry return.
    const char *refusal = nullptr;
    if (flags & ZIPFLAGENCRYPTED) refusal = "is encrypted";
    else if (compressed == ZIP64MARKER || uncompressed == ZIP64MARKER) refusal = "needs zip64 sizes";
    else if (uncompressed > INT32_MAX) refusal = "is too large";
    else if (method != ZIPMETHODSTORED && method != ZIPMETHODDEFLATED) refusal = "uses an unknown compression method";
    if (refusal != nullptr) {
        OSD_PrintText("%s: zip entry %s %s\n", archive, name, refusal);
        std::fclose(file);
        return nullptr;
    }
    // Stored bytes map one to one, so the entry cannot be longer than its data: 100 stored bytes
    // with an announced size of 120 read as 100.
    if (method == ZIPMETHODSTORED && compressed < uncompressed) uncompressed = compressed;
    // Uses the name and extra lengths of the local header, since the extra field may differ from
    // the central directory's. A header at 1000 with a name of 12 and an extra field of 28 puts
    // the data at 1070.
    const int64_t datastart = record.localheader + static_cast<int64_t>(ZIPLOCALHEADERBYTES) +
                              readleu16(header + ZIPLOCALNAMELENGTH) + readleu16(header + ZIPLOCALEXTRALENGTH);
    // An entry whose data runs past the end of the archive would read short of its own length.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || datastart + compressed > info.st_size) {
        OSD_PrintText("%s: zip entry %s does not fit the archive\n", archive, name);
        std::fclose(file);
        return nullptr;
    }
    ZipEntryRec &entry = zipentry;
    entry.file = file;
    entry.method = method;
    entry.datastart = datastart;
    entry.compressedsize = compressed;
    entry.uncompressedsize = uncompressed;
    entry.position = 0;
    // Matches no real offset, so the first read has to seek to the data.
    entry.fileposition = -1;
    if (method == ZIPMETHODDEFLATED) restartdecoding(entry);
    return &entry;
}

// Cuts the request to what is left of the uncompressed size, so a read at the end gives 0. Fewer
// bytes than asked for can also come back when the file or the decoder stops early.
int32_t readzipentry(void *buffer, int32_t count) {
    ZipEntryRec &entry = zipentry;
    if (entry.file == nullptr || count <= 0 || entry.position >= entry.uncompressedsize) return 0;
    const uint32_t left = entry.uncompressedsize - entry.position;
    const uint32_t wanted = static_cast<uint32_t>(count) < left ? static_cast<uint32_t>(count) : left;
    auto *bytes = static_cast<uint8_t *>(buffer);
    return entry.method == ZIPMETHODSTORED ? readstored(entry, bytes, wanted) : readdeflated(entry, bytes, wanted);
}

int32_t seekzipentry(int32_t offset, int origin) {
    ZipEntryRec &entry = zipentry;
    if (entry.file == nullptr) return -1;
    // Any origin other than 0 and 1 counts from the end. In a 1000-byte entry, offset -50 from the
    // end gives 950 and offset 50 is clamped to 1000; the 64-bit sum cannot overflow.
    const int64_t base = origin == 0 ? 0 : origin == 1 ? entry.position : entry.uncompressedsize;
    int64_t target = base + offset;
    if (target < 0) target = 0;
    if (target > entry.uncompressedsize) target = entry.uncompressedsize;
    entry.position = static_cast<uint32_t>(target);
    return static_cast<int32_t>(target);
}

int32_t tellzipentry() { return zipentry.file == nullptr ? -1 : static_cast<int32_t>(zipentry.position); }

void closezipentry() {
    if (zipentry.file != nullptr) std::fclose(zipentry.file);
    zipentry.file = nullptr;
}
