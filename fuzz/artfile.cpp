// Fuzzes the art file: any bytes as "tiles000.art", indexed by loadpics, then its tiles fetched
// and copied onto a created tile.

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/scratchdirectory.h"
#include "resources/cache.h"
#include "world/artformat.h"
#include "world/tiles.h"

namespace {

// Tile pixels the input claims, to keep the cache this loader asks for within the fuzzer's memory.
int64_t claimedpixels(const uint8_t *data, size_t size) {
    if (size < ARTHEADERBYTES) return 0;
    const ArtHeader header = readartheader(data);
    if (checkartheader(header, TILELIMIT) != ArtProblem::none) return 0;
    const int64_t count = static_cast<int64_t>(header.lasttile) - header.firsttile + 1;
    int64_t total = 0;
    for (int64_t i = 0; i < count && ARTHEADERBYTES + 4 * count + 2 * i + 2 <= static_cast<int64_t>(size); i++) {
        const uint8_t *width = data + ARTHEADERBYTES + 2 * i;
        const uint8_t *height = width + 2 * count;
        total += static_cast<int64_t>(static_cast<int16_t>(width[0] | width[1] << 8)) *
                 static_cast<int16_t>(height[0] | height[1] << 8);
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("artfile");
    const InDirectory inside(directory);
    if (claimedpixels(data, size) > (int64_t{64} << 20)) return 0;
    if (!writeinput("tiles000.art", data, size)) return 0;

    if (loadpics("tiles000.art", 65536) == 0) {
        uint8_t *target = createtile(TILELIMIT - 1, 16, 16);
        int fetched = 0;
        for (int tile = 0; tile < TILELIMIT - 1 && fetched < 64; tile++) {
            const int32_t bytes = tilewidth[tile] * tileheight[tile];
            if (bytes <= 0 || bytes > cachesize / 4) continue;
            if (tilepixels[tile] == nullptr) fetchtile(tile);
            if (tilepixels[tile] == nullptr) __builtin_trap();
            copytilepart(tile, -3, 5, 20, 20, TILELIMIT - 1, -2, -2);
            fetched++;
        }
        if (target == nullptr) __builtin_trap();
        closeartfile();
    }
    return 0;
}
