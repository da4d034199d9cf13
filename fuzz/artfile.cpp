// Fuzzes the art file: any bytes as "tiles000.art", indexed by loadpics, then its tiles fetched
// and copied onto a created tile.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "resources/cache.h"
#include "world/artformat.h"
#include "world/tiles.h"

namespace {

// The loaders look names up in the working directory, while the fuzzer's own paths are relative
// to the directory it started in: the scratch directory is entered only around each run.
struct InDirectory {
    explicit InDirectory(const std::string &path) {
        if (getcwd(previous, sizeof previous) == nullptr) previous[0] = 0;
        if (chdir(path.c_str()) != 0) std::perror(path.c_str());
    }
    ~InDirectory() {
        if (previous[0] != 0 && chdir(previous) != 0) std::perror(previous);
    }
    char previous[4096];
};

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
    static const std::string directory = [] {
        std::string path = "/tmp/fuzz-artfile-" + std::to_string(getpid());
        if (mkdir(path.c_str(), 0700) != 0) std::perror(path.c_str());
        return path;
    }();
    const InDirectory inside(directory);
    if (claimedpixels(data, size) > (int64_t{64} << 20)) return 0;
    FILE *file = std::fopen("tiles000.art", "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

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
