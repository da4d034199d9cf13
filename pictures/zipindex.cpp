// The zip name pool: archive registration from the central directory, hashing and lookup.
#include "pictures/zipindex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/osd.h"
#include "pictures/zipformat.h"
#include "system/regularfile.h"
#include "world/byteformat.h"

// Keeps archive paths and entry records in one growing byte pool and finds entries through hash
// chains. addziparchive stores the path, locates the central directory and hands it to
// indexdirectory, which appends one record for each usable header. Growth can move the pool, so
// records refer to each other and to their archive by offset, and a pointer into the pool holds
// only until it next grows or is freed. An open zip entry keeps no such pointer.
uint8_t *zipnamepool = nullptr;
int32_t zippoolsize = 0;
int32_t zippoolused = 0;
int32_t zipbuckets[ZIPBUCKETCOUNT] = {};
int32_t ziplastrecord = -1;

namespace {

constexpr int RECORDBYTES = static_cast<int>(sizeof(ZipRecordRec));

// Used by both zipnamehash and zipnamesequal; names that compare equal must fold alike, or they
// would land in different buckets and not be found.
char foldname(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c == '/' ? '\\' : c;
}

// Makes room for `count` more bytes; false (pool unchanged) when it cannot grow.
bool reservepool(int32_t count) {
    // Zero is a valid pool offset, where the first archive's path lies, so the zero-initialised
    // buckets must become -1 before use. Otherwise a lookup would read that path as a record.
    if (zipnamepool == nullptr) {
        for (int32_t &bucket : zipbuckets) bucket = -1;
        ziplastrecord = -1;
    }
    // Doubles in 64 bits until the request fits: with 8000 of 8192 bytes used, 300 more need 8300
    // and give 16384. Sizes above INT32_MAX are refused because pool offsets are int32_t.
    int64_t size = zippoolsize > 0 ? zippoolsize : ZIPPOOLSTART;
    while (size < static_cast<int64_t>(zippoolused) + count) size *= 2;
    if (size > INT32_MAX) return false;
    if (size == zippoolsize) return true;
    auto *grown = static_cast<uint8_t *>(std::realloc(zipnamepool, static_cast<size_t>(size)));
    // A failed realloc leaves the old block valid, so the pool and its size stay as they were.
    if (grown == nullptr) return false;
    zipnamepool = grown;
    zippoolsize = static_cast<int32_t>(size);
    return true;
}

// Appends a record for a name; false when the pool cannot grow.
bool addrecord(int32_t archive, const char *name, const ZipRecordRec &fields) {
    const auto length = static_cast<int32_t>(std::strlen(name));
    if (!reservepool(RECORDBYTES + length + 1)) return false;
    const int32_t offset = zippoolused;
    const int bucket = zipnamehash(name);
    ZipRecordRec record = fields;
    // The new record goes to the head of its bucket's chain, which is why a later entry wins over
    // an equal name added earlier.
    record.next = zipbuckets[bucket];
    record.previous = ziplastrecord;
    record.archive = archive;
    // Copied as bytes because names of any length precede a record, so its offset may not be
    // aligned for a ZipRecordRec.
    std::memcpy(zipnamepool + offset, &record, RECORDBYTES);
    std::memcpy(zipnamepool + offset + RECORDBYTES, name, static_cast<size_t>(length) + 1);
    zippoolused += RECORDBYTES + length + 1;
    zipbuckets[bucket] = offset;
    ziplastrecord = offset;
    return true;
}

bool readat(FILE *file, int64_t offset, uint8_t *buffer, size_t count) {
    return fseeko(file, offset, SEEK_SET) == 0 && std::fread(buffer, 1, count, file) == count;
}

// For an archive that ends in a comment: walks the local headers from the start to the central
// directory. The directory's offset and the headers counted, or -1 when something else appears.
int64_t scanlocalheaders(FILE *file, int32_t &count) {
    int64_t offset = 0;
    count = 0;
    for (;;) {
        uint8_t header[ZIPLOCALHEADERBYTES];
        // Four bytes are enough to tell whether another entry follows or the central directory
        // begins.
        if (!readat(file, offset, header, 4)) return -1;
        const uint32_t signature = readleu32(header);
        if (signature == ZIPCENTRALSIGNATURE) return offset;
        if (signature != ZIPLOCALSIGNATURE || !readat(file, offset, header, ZIPLOCALHEADERBYTES)) return -1;
        // Steps over header, name, extra field and data: from offset 0, a name of 8 and 500
        // compressed bytes lead to 538. When sizes are left as zeros, the step lands on the
        // entry's data instead of the next header.
        offset += ZIPLOCALHEADERBYTES + readleu16(header + ZIPLOCALNAMELENGTH) +
                  readleu16(header + ZIPLOCALEXTRALENGTH) + static_cast<int64_t>(readleu32(header + ZIPLOCALCOMPRESSED));
        count++;
    }
}

// For an archive with a comment whose entries the local-header walk cannot step over (sizes
// that follow the data in a descriptor): the end record found from the back, where its comment
// length says it ends with the file. The directory's offset, or -1.
int64_t findendrecord(FILE *file, int32_t &count) {
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    const int64_t size = ftello(file);
    // The comment length is a 16-bit field, so the end record starts at most 65557 bytes before
    // the end of the file. A failed ftello gives -1 and is caught by the next test.
    const int64_t tail = size < ZIPENDRECORDBYTES + 65535 ? size : ZIPENDRECORDBYTES + 65535;
    if (tail < ZIPENDRECORDBYTES) return -1;
    std::vector<uint8_t> bytes(static_cast<size_t>(tail));
    if (!readat(file, size - tail, bytes.data(), bytes.size())) return -1;
    for (int64_t at = tail - ZIPENDRECORDBYTES; at >= 0; at--) {
        const uint8_t *end = bytes.data() + at;
        // The signature could also occur inside a comment, so the announced comment must end
        // exactly with the file. With a full tail of 65557 bytes and a comment of 100, only offset
        // 65435 fits.
        if (readleu32(end) == ZIPENDSIGNATURE && at + ZIPENDRECORDBYTES + readleu16(end + ZIPENDCOMMENTLENGTH) == tail) {
            count = readleu16(end + ZIPENDENTRIES);
            return readleu32(end + ZIPENDDIRECTORYOFFSET);
        }
    }
    return -1;
}

// Reads the announced central directory headers into the pool; stops at a wrong signature.
void indexdirectory(FILE *file, const char *path, int32_t archive, int64_t offset, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        uint8_t header[ZIPCENTRALHEADERBYTES];
        if (!readat(file, offset, header, ZIPCENTRALHEADERBYTES) || readleu32(header) != ZIPCENTRALSIGNATURE) return;
        const uint16_t namelength = readleu16(header + ZIPCENTRALNAMELENGTH);
        // Worked out from the full lengths before any entry is left out, so skipped entries are
        // still stepped over correctly.
        const int64_t next = offset + ZIPCENTRALHEADERBYTES + namelength + readleu16(header + ZIPCENTRALEXTRALENGTH) +
                             readleu16(header + ZIPCENTRALCOMMENTLENGTH);
        char name[ZIPNAMELIMIT + 1];
        // An overlong name is cut to fit the buffer, and the cut form serves only for the message
        // below.
        const size_t kept = namelength < ZIPNAMELIMIT ? namelength : ZIPNAMELIMIT;
        if (!readat(file, offset + ZIPCENTRALHEADERBYTES, reinterpret_cast<uint8_t *>(name), kept)) return;
        name[kept] = '\0';
        offset = next;
        ZipRecordRec fields = {};
        fields.localheader = static_cast<int32_t>(readleu32(header + ZIPCENTRALLOCALOFFSET));
        fields.compressedsize = readleu32(header + ZIPCENTRALCOMPRESSED);
        fields.uncompressedsize = readleu32(header + ZIPCENTRALUNCOMPRESSED);
        if (namelength > ZIPNAMELIMIT) {
            OSD_PrintText("%s: zip entry %s... has a name longer than %d characters; left out\n", path, name,
                          ZIPNAMELIMIT);
            continue;
        }
        if (readleu16(header + ZIPCENTRALFLAGS) & ZIPFLAGENCRYPTED) {
            OSD_PrintText("%s: zip entry %s is encrypted; left out\n", path, name);
            continue;
        }
        // An offset of 2 GiB or more turns negative in the signed `localheader` field and is left
        // out along with the zip64 marker.
        if (fields.compressedsize == ZIP64MARKER || fields.uncompressedsize == ZIP64MARKER ||
            static_cast<uint32_t>(fields.localheader) == ZIP64MARKER || fields.localheader < 0) {
            OSD_PrintText("%s: zip entry %s needs zip64 sizes; left out\n", path, name);
            continue;
        }
        if (!addrecord(archive, name, fields)) return;
    }
}

}  // namespace

int zipnamehash(const char *name) {
    unsigned hash = 0;
    // Unsigned wrap-around and the mask keep the result in 0..255, matching ZIPBUCKETCOUNT. For
    // "ab", folded to "AB", the hash is 65 and then (66 - 195) & 255 = 127.
    for (; *name; ++name) hash = (static_cast<unsigned char>(foldname(*name)) - 3 * hash) & 255;
    return static_cast<int>(hash);
}

bool zipnamesequal(const char *a, const char *b) {
    for (; *a && *b; ++a, ++b)
        if (foldname(*a) != foldname(*b)) return false;
    // True only when both names ended together; "map" and "maps" leave a NUL against an "s".
    return *a == *b;
}

int addziparchive(const char *path) {
    FILE *file = openregularstream(path);
    if (file == nullptr) return -1;
    const auto pathlength = static_cast<int32_t>(std::strlen(path));
    const int32_t rollback = zippoolused;
    if (!reservepool(pathlength + 1)) {
        std::fclose(file);
        return -1;
    }
    // The path is stored once, and every record of this archive carries this offset.
    const int32_t archive = zippoolused;
    std::memcpy(zipnamepool + archive, path, static_cast<size_t>(pathlength) + 1);
    zippoolused += pathlength + 1;

    int64_t directory = -1;
    int32_t count = 0;
    uint8_t end[ZIPENDRECORDBYTES];
    // Without a comment the end record is exactly the last 22 bytes, so this attempt comes first.
    // The local-header walk and then the search from the back follow only when it finds no
    // signature.
    if (fseeko(file, -ZIPENDRECORDBYTES, SEEK_END) == 0 && std::fread(end, 1, ZIPENDRECORDBYTES, file) ==
                                                              ZIPENDRECORDBYTES &&
        readleu32(end) == ZIPENDSIGNATURE) {
        count = readleu16(end + ZIPENDENTRIES);
        directory = readleu32(end + ZIPENDDIRECTORYOFFSET);
        if (count == 0xFFFF || directory == ZIP64MARKER) {
            OSD_PrintText("%s: zip64 archives cannot be read\n", path);
            directory = -1;
        }
    } else {
        directory = scanlocalheaders(file, count);
        if (directory < 0) directory = findendrecord(file, count);
    }
    if (directory < 0) {
        std::fclose(file);
        // Lowering the mark is enough to drop the path, since no record has been linked into a
        // bucket yet.
        zippoolused = rollback;
        return -1;
    }
    indexdirectory(file, path, archive, directory, count);
    std::fclose(file);
    return 0;
}

int32_t findzipentry(const char *name) {
    if (zipnamepool == nullptr) return -1;
    // Follows the chain from the newest record to the oldest until -1. Different names can share a
    // bucket, so each one is compared in full.
    for (int32_t offset = zipbuckets[zipnamehash(name)]; offset >= 0; offset = ziprecordat(offset).next)
        if (zipnamesequal(ziprecordname(offset), name)) return offset;
    return -1;
}

ZipRecordRec ziprecordat(int32_t offset) {
    ZipRecordRec record;
    std::memcpy(&record, zipnamepool + offset, RECORDBYTES);
    return record;
}

const char *ziprecordname(int32_t offset) {
    return reinterpret_cast<const char *>(zipnamepool + offset + RECORDBYTES);
}

void closeziparchives() {
    std::free(zipnamepool);
    zipnamepool = nullptr;
    zippoolsize = 0;
    zippoolused = 0;
    for (int32_t &bucket : zipbuckets) bucket = -1;
    ziplastrecord = -1;
}
