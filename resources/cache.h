// The memory cache: one block shared by reloadable objects, evicted by size and lock.
#pragma once

#include <cstdint>

constexpr int MAXCACHEOBJECTS = 9216;  // entries: blocks and free stretches together

// One stretch of the cache block; the entries lie in address order and cover it without gaps.
struct CacheEntryRec {
    uint8_t **owner;  // the owner's pointer: gets the block's address, nulled on eviction; null when free
    int32_t length;   // bytes, a multiple of 16
    uint8_t *lock;    // the owner's lock byte; free stretches point at a shared zero byte
};

// Lock values: 0 free, 1..199 evictable (dearer the higher), CACHELOCKPERMANENT and above never.
constexpr int CACHELOCKPERMANENT = 200;

extern uint8_t *cachestart;                         // the block
extern int32_t cachesize;                           // its size in bytes
extern CacheEntryRec cacheentries[MAXCACHEOBJECTS];  // the stretches, in address order
extern int32_t cacheentrycount;                     // entries in use
extern int32_t cacheagecursor;                      // entry aged last by decaycachelocks; the next run starts below it
extern int32_t cacheallocations;                    // blocks placed since initcache

// Takes over the block (start 16-byte aligned; a size that is not a multiple of 16 is cut down).
void initcache(uint8_t *start, int32_t size);

// Gives the block back to its owner: the cache holds nothing until the next initcache, so a
// request in between is refused as too big instead of writing into memory already freed.
void closecache();

// Places a block of count bytes (rounded up to 16; fewer than 1 counts as 1), evicting the
// cheapest run of neighbouring stretches, and stores its address in *owner. *lock must be
// non-zero. Failures are fatal (cachepanic).
void allocache(uint8_t **owner, int32_t count, uint8_t *lock);

// Frees the block at this address (clearing its owner's pointer when locked) and merges it
// with the previous free stretch, or failing that with the next one.
void releasecache(const uint8_t *block);

// Whether a block is placed for this owner pointer; false once it was evicted or released, or
// after initcache or closecache forgot every block.
bool cacheholds(uint8_t *const *owner);

// Ages about one sixteenth of the entries: locks 2..199 drop by one, never to 0.
void decaycachelocks();

// Writes the entry table and the message to the console log, the message alone ("ERROR: ...")
// to standard output, and ends the program with exit code 1.
[[noreturn]] void cachepanic(const char *message);
