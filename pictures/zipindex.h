// The index of zip archive entries: one name pool shared by every archive, hashed by name.
#pragma once

#include <cstdint>

constexpr int ZIPBUCKETCOUNT = 256;
constexpr int32_t ZIPPOOLSTART = 8192;  // first size of the name pool; it doubles as needed
constexpr int ZIPNAMELIMIT = 259;      // longest entry name that is indexed (a handle can reopen it)

// One entry's record in the pool, followed at once by its NUL-terminated name.
struct ZipRecordRec {
    int32_t next;          // next record of the same bucket, or -1
    int32_t previous;      // record added before this one, or -1
    int32_t archive;       // pool offset of the archive's path
    int32_t localheader;   // file offset of the entry's local header
    uint32_t compressedsize;    // from the central directory
    uint32_t uncompressedsize;
};

extern uint8_t *zipnamepool;               // archive paths and entry records; null before the first archive
extern int32_t zippoolsize;                // bytes reserved for the pool
extern int32_t zippoolused;                // bytes in use
extern int32_t zipbuckets[ZIPBUCKETCOUNT];  // first record of each bucket, or -1
extern int32_t ziplastrecord;              // record added last, or -1

// The bucket of a name: case- and slash-insensitive, as names compare.
int zipnamehash(const char *name);

// Equal ignoring ASCII case and treating "/" and "\" alike.
bool zipnamesequal(const char *a, const char *b);

// Indexes every entry of the archive at `path`, through the end record that closes the file or,
// for an archive that ends in a comment, by walking its local headers (or, when their sizes
// follow in descriptors, by finding the end record from the back). Entries added later (in this
// archive or a later one) win over equal names added before. Encrypted and zip64 entries are left out with a
// message. -1 when the file cannot be opened, has no directory, or the pool cannot grow.
int addziparchive(const char *path);

// Finds the record of an entry by name; its pool offset, or -1.
int32_t findzipentry(const char *name);

// The record at a pool offset (copied out, since the pool keeps no alignment) and its name.
ZipRecordRec ziprecordat(int32_t offset);
const char *ziprecordname(int32_t offset);

// Forgets every archive and frees the pool.
void closeziparchives();
