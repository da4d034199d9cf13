// Indexing the art files, loading tile pixels into the cache, created tiles and tile copies.
#include "world/tiles.h"

#include "render/classic/tileuse.h"
#include "resources/cache.h"
#include "resources/groupfiles.h"
#include "world/artformat.h"
#include "world/engine.h"
#include "world/voxels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Indexes the art files into per-tile arrays, sizes and allocates one cache block from what it
// found, and brings pixels into that block on demand. loadpics has to run first, because fetchtile
// relies on the sizes, file numbers and offsets it stores. createtile takes cache space without
// reading a file, and copytilepart fetches whichever of its two tiles is not resident. A null
// tilepixels entry means not resident, and pixel (x, y) of a tile lies at x * height + y.
int16_t tilewidth[TILELIMIT];
int16_t tileheight[TILELIMIT];
int32_t tileattrib[TILELIMIT];
uint8_t tilesizebits[TILELIMIT];
uint8_t* tilepixels[TILELIMIT];
uint8_t tilelock[TILELIMIT];
uint8_t tilefile[TILELIMIT];
int32_t tileoffset[TILELIMIT];
char artfilepattern[ARTNAMELIMIT];
int artfilehandle = -1;
int artfilenumber = -1;
int32_t artfileposition;
uint8_t* tilecachememory;
int32_t cachelockedbytes = 0;
char artfileproblem[ARTPROBLEMLIMIT];

// The tables of one art file, read whole before any tile changes.
static uint8_t arttablebytes[ARTTILEFIELDBYTES * TILELIMIT];

// Writes three decimal digits over characters 5..7, so 42 turns "tiles000.art" into
// "tiles042.art". The name needs at least 8 characters, which loadpics checks before it stores the
// pattern.
static void setartfilenumber(char* name, int number) {
    name[5] = static_cast<char>('0' + number / 100 % 10);
    name[6] = static_cast<char>('0' + number / 10 % 10);
    name[7] = static_cast<char>('0' + number % 10);
}

uint8_t sizebitsof(int width, int height) {
    // Finds floor(log2 size), held to 1..15 so that it fits a nibble. A 64 × 32 tile gives 6 and
    // 5, packed as 0x56; an absent 0 × 0 tile gives 0x11.
    const auto bits = [](int size) {
        int log = 0;
        while (log < 15 && (2 << log) <= size) log++;
        return std::max(log, 1);
    };
    return static_cast<uint8_t>(bits(width) | (bits(height) << 4));
}

// The result is used as a printf format with the file name as its one argument, so each text needs
// exactly one %s.
static const char* artproblemtext(ArtProblem problem) {
    switch (problem) {
    case ArtProblem::version: return "loadpics(): Invalid art file version in %s";
    case ArtProblem::range: return "loadpics(): Invalid tile range in %s";
    case ArtProblem::size: return "loadpics(): Invalid tile sizes in %s";
    default: return "loadpics(): Art file %s is cut short";
    }
}

// Reads one art file's header and tables into the tile arrays; the total of its tile sizes,
// each rounded up to 16, is added to *total.
static ArtProblem indexartfile(int handle, int number, int64_t* total, int64_t* largest) {
    uint8_t headerbytes[ARTHEADERBYTES];
    if (readresource(handle, headerbytes, ARTHEADERBYTES) != ARTHEADERBYTES)
        return ArtProblem::truncated;
    const ArtHeader header = readartheader(headerbytes);
    // The range must be accepted before first and count are used: they decide how much is read
    // into arttablebytes and where the tile arrays are written.
    const ArtProblem headerproblem = checkartheader(header, TILELIMIT);
    if (headerproblem != ArtProblem::none) return headerproblem;
    const int first = header.firsttile;
    const int count = header.lasttile - first + 1;
    const int32_t tablebytes = ARTTILEFIELDBYTES * count;
    if (readresource(handle, arttablebytes, tablebytes) != tablebytes) return ArtProblem::truncated;
    const ArtProblem tableproblem = readarttables(arttablebytes, count, tilewidth + first,
                                                  tileheight + first, tileattrib + first);
    if (tableproblem != ArtProblem::none) return tableproblem;
    // Pixels follow the tables back to back in tile order. A 10 × 10 tile moves the offset by its
    // exact 100 bytes but adds 112 to the total, since rounding concerns only the cache.
    int32_t offset = ARTHEADERBYTES + tablebytes;
    for (int tile = first; tile < first + count; tile++) {
        const int32_t size = tilewidth[tile] * tileheight[tile];
        // When two files cover the same tile, the later file overwrites the earlier one's entries.
        tilefile[tile] = static_cast<uint8_t>(number);
        tileoffset[tile] = offset;
        offset += size;
        *total += (size + 15) & ~15;
        *largest = std::max<int64_t>(*largest, (size + 15) & ~15);
    }
    return ArtProblem::none;
}

// Drops the previous cache block and everything that lived in it.
static void dropcacheblock() {
    std::free(tilecachememory);
    tilecachememory = nullptr;
    // Pointers into the freed block would dangle. Voxel levels live in the same cache, so they are
    // forgotten too and have to be loaded again after loadpics.
    std::memset(tilepixels, 0, sizeof tilepixels);
    std::memset(voxellevels, 0, sizeof voxellevels);
}

int loadpics(const char* pattern, int32_t mincachesize) {
    const size_t patternlength = std::strlen(pattern);
    // Characters 5..7 must exist to take the file number, and the terminator must still fit in
    // ARTNAMELIMIT.
    if (patternlength < 8 || patternlength >= ARTNAMELIMIT) {
        std::snprintf(artfileproblem, sizeof artfileproblem, "loadpics(): Invalid art file name %s", pattern);
        std::printf("%s\n", artfileproblem);
        return -1;
    }
    artfileproblem[0] = '\0';
    // Also resets the file number; otherwise fetchtile could take a file of the previous pattern
    // for the new one with the same number.
    closeartfile();
    std::memcpy(artfilepattern, pattern, patternlength + 1);
    // Size 0 marks a tile as absent. tilefile and tileoffset can keep old values, because
    // fetchtile returns on a zero size before it reads them.
    std::memset(tilewidth, 0, sizeof tilewidth);
    std::memset(tileheight, 0, sizeof tileheight);
    std::memset(tileattrib, 0, sizeof tileattrib);
    char name[ARTNAMELIMIT];
    std::memcpy(name, pattern, patternlength + 1);
    int64_t total = 0;
    int64_t largest = 0;
    for (int number = 0; number < ARTFILELIMIT; number++) {
        setartfilenumber(name, number);
        const int handle = openresource(name, 0);
        // The first gap ends the scan: with 000, 001 and 003 present, 003 is not indexed. Finding
        // no file at all is not an error here.
        if (handle < 0) break;
        const ArtProblem problem = indexartfile(handle, number, &total, &largest);
        closeresource(handle);
        if (problem != ArtProblem::none) {
            std::snprintf(artfileproblem, sizeof artfileproblem, artproblemtext(problem), name);
            std::printf("%s\n", artfileproblem);
            return -1;
        }
    }
    std::memset(tilesdrawn, 0, sizeof tilesdrawn);
    // Room for the art, and never so little that the blocks the program keeps locked leave no
    // run for the largest tile: a block created during play may land anywhere and split the
    // free space, so twice the largest tile keeps a run of its size on one side of it.
    const int64_t lockedroom = 2 * largest + ((static_cast<int64_t>(cachelockedbytes) + 15) & ~15);
    // With a total of 100000, a minimum of 50000, a largest tile of 65536 and 1000 locked bytes,
    // lockedroom is 131072 + 1008 = 132080 and decides the size.
    const int64_t wanted = std::max({total, static_cast<int64_t>(mincachesize), lockedroom});
    // The cache's size is an int32; tiles beyond that simply compete for the space.
    int64_t size = std::clamp<int64_t>(wanted, 16, INT32_MAX & ~15);
    // The old block goes before the new one is requested, so the two never need memory at the same
    // time.
    dropcacheblock();
    uint8_t* block;
    while ((block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)))) == nullptr) {
        // Gives up once less than one step would remain, so a request below 131072 bytes gets a
        // single attempt.
        size -= TILECACHESTEP;
        if (size < TILECACHESTEP) {
            std::snprintf(artfileproblem, sizeof artfileproblem, "loadpics(): Not enough memory for the tile cache");
            std::printf("%s\n", artfileproblem);
            return -1;
        }
    }
    tilecachememory = block;
    // initcache gets a start and a length that are multiples of 16. If the address ends in 8, 8
    // bytes are skipped and a size of 1600 becomes 1584. tilecachememory keeps the unadjusted
    // pointer, which free needs.
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    const uintptr_t aligned = (address + 15) & ~static_cast<uintptr_t>(15);
    initcache(block + (aligned - address),
              static_cast<int32_t>((size - static_cast<int64_t>(aligned - address)) & ~int64_t{15}));
    for (int tile = 0; tile < TILELIMIT; tile++)
        tilesizebits[tile] = sizebitsof(tilewidth[tile], tileheight[tile]);
    artfilenumber = -1;
    return 0;
}

void closeartfile() {
    closeresource(artfilehandle);
    // Handle and number are reset together: fetchtile compares only the number, and a stale one
    // would make it read through the closed handle. No tilefile value equals -1.
    artfilehandle = -1;
    artfilenumber = -1;
}

void fetchtile(int tile) {
    if (tile < 0 || tile >= TILELIMIT || tilewidth[tile] <= 0 || tileheight[tile] <= 0) return;
    if (tilefile[tile] != artfilenumber) {
        closeartfile();
        char name[ARTNAMELIMIT];
        std::memcpy(name, artfilepattern, ARTNAMELIMIT);
        setartfilenumber(name, tilefile[tile]);
        artfilehandle = openresource(name, 0);
        // After a failed open the number stays -1, so the next fetch tries again; this tile is
        // filled with colour 0.
        artfilenumber = artfilehandle >= 0 ? tilefile[tile] : -1;
        artfileposition = 0;
        callgameservice();
    }
    const int32_t size = tilewidth[tile] * tileheight[tile];
    // A tile that is already resident keeps its block and lock, and its pixels are read again in
    // place.
    if (tilepixels[tile] == nullptr) {
        tilelock[tile] = TILELOCKLOADED;
        allocache(&tilepixels[tile], size, &tilelock[tile]);
    }
    int32_t got = 0;
    if (artfilehandle >= 0) {
        if (artfileposition != tileoffset[tile]) {
            // Absolute, so that a short read earlier cannot shift later tiles.
            seekresource(artfilehandle, tileoffset[tile], 0);
            callgameservice();
        }
        // A negative result counts as nothing read, so the fill below covers the whole tile.
        got = std::max(readresource(artfilehandle, tilepixels[tile], size), 0);
        callgameservice();
        // A 4096-byte tile at offset 1000 leaves 5096, which equals the next tile's offset, so
        // reading on in file order skips the seek.
        artfileposition = tileoffset[tile] + size;
    }
    // Pixels missing from the file stay defined: colour 0.
    std::memset(tilepixels[tile] + got, 0, static_cast<size_t>(size - got));
}

uint8_t* createtile(int tile, int width, int height) {
    if (tile < 0 || tile >= TILELIMIT || width <= 0 || height <= 0 || width > INT16_MAX ||
        height > INT16_MAX)
        return nullptr;
    // A block the tile held before would otherwise keep its owner and clear the new pointer
    // when evicted.
    if (tilepixels[tile] != nullptr) releasecache(tilepixels[tile]);
    // Sides of at most 32767 keep width * height within int32, and both fit the int16 arrays.
    tilewidth[tile] = static_cast<int16_t>(width);
    tileheight[tile] = static_cast<int16_t>(height);
    tileattrib[tile] = 0;
    tilesizebits[tile] = sizebitsof(width, height);
    tilelock[tile] = TILELOCKCREATED;
    allocache(&tilepixels[tile], width * height, &tilelock[tile]);
    return tilepixels[tile];
}

static int wrapcoordinate(int value, int size) {
    // The remainder takes the sign of the value: for size 64, -1 gives -1 and becomes 63, while
    // 130 gives 2.
    const int wrapped = value % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

void copytilepart(int source, int sourcex, int sourcey, int width, int height, int dest,
                  int destx, int desty) {
    if (source < 0 || source >= TILELIMIT || dest < 0 || dest >= TILELIMIT) return;
    const int sourcewidth = tilewidth[source], sourceheight = tileheight[source];
    const int destwidth = tilewidth[dest], destheight = tileheight[dest];
    if (sourcewidth <= 0 || sourceheight <= 0 || destwidth <= 0 || destheight <= 0) return;
    if (tilepixels[source] == nullptr) fetchtile(source);
    // Loading the destination must not evict the source.
    const uint8_t sourcelock = tilelock[source];
    // The lock is raised only for the time of the second fetch and then restored, so the source
    // can be evicted again later. A lock already at or above the permanent level is left alone.
    if (sourcelock < CACHELOCKPERMANENT) tilelock[source] = CACHELOCKPERMANENT;
    if (tilepixels[dest] == nullptr) fetchtile(dest);
    tilelock[source] = sourcelock;
    const uint8_t* from = tilepixels[source];
    uint8_t* to = tilepixels[dest];
    for (int x = 0; x < width; x++) {
        const int column = destx + x;
        // Skipped columns still advance the source: with destx = -3, destination column 0 receives
        // source column sourcex + 3.
        if (column < 0 || column >= destwidth) continue;
        const uint8_t* fromcolumn = from + wrapcoordinate(sourcex + x, sourcewidth) * sourceheight;
        uint8_t* tocolumn = to + column * destheight;
        for (int y = 0; y < height; y++) {
            const int row = desty + y;
            if (row < 0 || row >= destheight) continue;
            const uint8_t pixel = fromcolumn[wrapcoordinate(sourcey + y, sourceheight)];
            if (pixel != 255) tocolumn[row] = pixel;
        }
    }
}

int32_t tileanimationstep(int32_t attrib, int32_t clock) {
    const int frames = tileanimationframes(attrib);
    // Without frames the oscillating case would divide by zero.
    if (frames == 0) return 0;
    // Speed is a shift, so each increment halves the pace: at speed 3, clock 100 gives step 12.
    const int32_t step = clock >> tileanimationspeed(attrib);
    switch (tileanimationtype(attrib)) {
    case 1: {
        // The frame count is the highest offset, not the number of tiles shown. With 3 frames this
        // runs 0, 1, 2, 3, 2, 1 and repeats, while the forward type runs 0, 1, 2, 3 and restarts.
        const int32_t phase = step % (2 * frames);
        return phase >= frames ? 2 * frames - phase : phase;
    }
    case 2: return step % (frames + 1);
    case 3: return -(step % (frames + 1));
    default: return 0;
    }
}
