// The memory cache: placement by cheapest eviction, release with merging, and lock aging.
#include "resources/cache.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/osd.h"

// Hands out blocks from one stretch of memory described by an ordered table of entries. An entry
// holds no address: its place is the sum of the lengths before it, so the lengths must add up to
// cachesize. Each entry points at its owner's pointer, which eviction nulls, and at its owner's
// lock byte. After initcache, allocache evicts and splits, releasecache frees and merges, and
// decaycachelocks makes blocks cheaper to evict.
uint8_t *cachestart = nullptr;
int32_t cachesize = 0;
CacheEntryRec cacheentries[MAXCACHEOBJECTS];
int32_t cacheentrycount = 0;
int32_t cacheagecursor = 0;
int32_t cacheallocations = 0;

namespace {

constexpr int CACHEGRANULE = 16;

uint8_t freelock = 0;  // the lock every free stretch points at; always 0

// Eviction weight of a lock value 1..199: floor(2^28 / (200 - lock)).
constexpr int64_t lockweight(int lock) { return 0x10000000 / (CACHELOCKPERMANENT - lock); }
static_assert(lockweight(1) == 1348921 && lockweight(199) == 268435456);

// Goes by the lock byte alone, so an owner that sets its own to 0 gives up the block without a
// call.
bool isfree(const CacheEntryRec &entry) { return *entry.lock == 0; }

// Pointing at freelock cuts the entry off from the former owner's lock byte, whose later changes
// then no longer count.
void makefree(CacheEntryRec &entry) {
    entry.owner = nullptr;
    entry.lock = &freelock;
}

// Makes room for one more entry at index `at`, moving later entries up.
void insertentry(int32_t at, const CacheEntryRec &entry) {
    if (cacheentrycount >= MAXCACHEOBJECTS) cachepanic("Too many objects in cache! (cacnum > MAXCACHEOBJECTS)");
    std::memmove(&cacheentries[at + 1], &cacheentries[at],
                 static_cast<size_t>(cacheentrycount - at) * sizeof(CacheEntryRec));
    cacheentries[at] = entry;
    ++cacheentrycount;
}

// Lengths are not adjusted here; the caller must put them into other entries, or the places of all
// later blocks would shift.
void removeentries(int32_t at, int32_t count) {
    std::memmove(&cacheentries[at], &cacheentries[at + count],
                 static_cast<size_t>(cacheentrycount - at - count) * sizeof(CacheEntryRec));
    cacheentrycount -= count;
}

constexpr int64_t UNBOUNDED = INT64_MAX;

// Cost of placing `count` bytes at entry `first`, giving up once it reaches `limit`.
int64_t placementcost(int32_t first, int64_t count, int64_t limit) {
    int64_t cost = 0;
    int64_t covered = 0;
    for (int32_t i = first; covered < count && i < cacheentrycount; ++i) {
        const CacheEntryRec &entry = cacheentries[i];
        covered += entry.length;
        const int lock = *entry.lock;
        if (lock == 0) continue;
        if (lock >= CACHELOCKPERMANENT) return UNBOUNDED;
        // A block of 65536 bytes costs 8192 at lock 199 and 41 at lock 1. The added 65536 makes
        // several small blocks dearer than one of the same total, and keeps the cost of a held
        // block above 0.
        cost += ((static_cast<int64_t>(entry.length) + 65536) * lockweight(lock)) >> 32;
        if (cost >= limit) return cost;
    }
    return cost;
}

}  // namespace

void initcache(uint8_t *start, int32_t size) {
    cachestart = start;
    cachesize = size < 0 ? 0 : size & ~(CACHEGRANULE - 1);
    cacheentrycount = 1;
    cacheentries[0].length = cachesize;
    makefree(cacheentries[0]);
    cacheagecursor = 0;
    cacheallocations = 0;
    OSD_PrintText("initcache(): Initialized with %d bytes\n", cachesize);
}

void closecache() {
    cachestart = nullptr;
    cachesize = 0;
    cacheentrycount = 0;
    cacheagecursor = 0;
}

void allocache(uint8_t **owner, int32_t count, uint8_t *lock) {
    // 20 bytes become 32, and 0 or less becomes 16; 64 bits keep the rounding from overflowing
    // near INT32_MAX.
    const int64_t rounded =
        (static_cast<int64_t>(count < 1 ? 1 : count) + CACHEGRANULE - 1) & ~int64_t{CACHEGRANULE - 1};
    if (rounded > cachesize) {
        OSD_PrintText("Cachesize: %d\n", cachesize);
        OSD_PrintText("*Newhandle: 0x%" PRIxPTR ", Newbytes: %" PRId64 ", *Newlock: %d\n",
                      reinterpret_cast<uintptr_t>(owner), rounded, *lock);
        cachepanic("BUFFER TOO BIG TO FIT IN CACHE!");
    }
    if (*lock == 0) cachepanic("ALLOCACHE CALLED WITH LOCK OF 0!");

    int64_t bestcost = UNBOUNDED;
    int32_t best = -1;
    int64_t bestoffset = 0;
    int64_t offset = cachesize;
    // Tries each entry as a start, from the end down. The strict comparison keeps the highest
    // place on equal cost, and cost 0 means only free entries are needed, so no better place can
    // follow.
    for (int32_t i = cacheentrycount - 1; i >= 0; --i) {
        offset -= cacheentries[i].length;
        if (offset + rounded > cachesize) continue;
        const int64_t cost = placementcost(i, rounded, bestcost);
        if (cost < bestcost) {
            bestcost = cost;
            best = i;
            bestoffset = offset;
            if (cost == 0) break;
        }
    }
    if (best < 0) cachepanic("CACHE SPACE ALL LOCKED UP!");

    int64_t covered = 0;
    int32_t end = best;
    // Evicts whole entries, even when just part of the last is needed: 48 bytes over entries of 32
    // and 64 cover 96 and leave a remainder of 48. *owner is set after this, so it ends up valid
    // even if its own old block is evicted.
    for (; covered < rounded; ++end) {
        CacheEntryRec &entry = cacheentries[end];
        if (*entry.lock != 0 && entry.owner != nullptr) *entry.owner = nullptr;
        covered += entry.length;
    }
    cacheentries[best] = {owner, static_cast<int32_t>(rounded), lock};
    *owner = cachestart + bestoffset;
    removeentries(best + 1, end - best - 1);
    ++cacheallocations;

    const int32_t remainder = static_cast<int32_t>(covered - rounded);
    if (remainder == 0) return;
    const int32_t next = best + 1;
    if (next < cacheentrycount && isfree(cacheentries[next])) {
        cacheentries[next].length += remainder;
        makefree(cacheentries[next]);
        return;
    }
    insertentry(next, {nullptr, remainder, &freelock});
}

void releasecache(const uint8_t *block) {
    for (int32_t i = 0; i < cacheentrycount; ++i) {
        CacheEntryRec &entry = cacheentries[i];
        if (entry.owner == nullptr || *entry.owner != block) continue;
        if (*entry.lock != 0) *entry.owner = nullptr;
        makefree(entry);
        // Merges with one neighbour at most, the previous one first, so free entries can stay side
        // by side; placement spans them at no cost.
        if (i > 0 && isfree(cacheentries[i - 1])) {
            cacheentries[i - 1].length += entry.length;
            makefree(cacheentries[i - 1]);
            removeentries(i, 1);
        } else if (i + 1 < cacheentrycount && isfree(cacheentries[i + 1])) {
            entry.length += cacheentries[i + 1].length;
            removeentries(i + 1, 1);
        }
        return;
    }
}

// A pointer that is not null is no proof, as it may point outside the cache or at a block whose
// lock is 0.
bool cacheholds(uint8_t *const *owner) {
    if (*owner == nullptr) return false;
    for (int32_t i = 0; i < cacheentrycount; ++i)
        if (cacheentries[i].owner == owner && *cacheentries[i].lock != 0) return true;
    return false;
}

void decaycachelocks() {
    if (cacheentrycount <= 0) return;
    const int32_t visits = cacheentrycount / 16 + 1;
    for (int32_t v = 0; v < visits; ++v) {
        cacheagecursor = cacheagecursor <= 0 || cacheagecursor > cacheentrycount ? cacheentrycount - 1
                                                                                 : cacheagecursor - 1;
        uint8_t *lock = cacheentries[cacheagecursor].lock;
        // Stops at 1, so aging never frees a block, and leaves permanent locks alone.
        if (*lock >= 2 && *lock < CACHELOCKPERMANENT) --*lock;
    }
}

// Does not return; callers rely on that, as allocache would otherwise index the table with -1.
void cachepanic(const char *message) {
    // The entry table is for whoever reads the log; a person at the terminal gets one line.
    int64_t lengthsum = 0;
    int64_t offset = 0;
    for (int32_t i = 0; i < cacheentrycount; ++i) {
        const CacheEntryRec &entry = cacheentries[i];
        OSD_PrintText("%d- ptr: 0x%" PRIxPTR ", leng: %d, lock: %d\n", i,
                      reinterpret_cast<uintptr_t>(cachestart) + static_cast<uintptr_t>(offset), entry.length,
                      *entry.lock);
        offset += entry.length;
        lengthsum += entry.length;
    }
    OSD_PrintText("Cachesize = %d\n", cachesize);
    OSD_PrintText("Cacnum = %d\n", cacheentrycount);
    OSD_PrintText("Cache length sum = %" PRId64 "\n", lengthsum);
    OSD_PrintText("ERROR: %s\n", message);
    std::printf("ERROR: %s\n", message);
    std::fflush(stdout);
    std::exit(1);
}
