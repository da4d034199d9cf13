// Packed stream fuzz target: the first two bytes pick a record size and count, the rest is read as
// a stream of packed blocks and, unframed, as one packed block; an accepted stream written again
// must read back to the same records.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/scratchdirectory.h"
#include "resources/cache.h"
#include "resources/groupfiles.h"
#include "resources/packed.h"

namespace {

constexpr int32_t FUZZCACHEBYTES = 1 << 20;
alignas(16) uint8_t cacheblock[FUZZCACHEBYTES];
// Sizes the game's rows use, and one beyond a block.
constexpr int32_t SIZES[8] = {1, 2, 4, 6, 32, 40, 44, 20000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("packedstream");
    static const bool cacheready = (initcache(cacheblock, FUZZCACHEBYTES), true);
    (void)cacheready;
    if (size < 2) return 0;
    const int32_t recordsize = SIZES[data[0] & 7];
    int32_t count = (data[0] >> 3) * 64 + data[1];
    if (recordsize > PACKBLOCKLIMIT) count &= 3;
    const std::vector<uint8_t> packed(data + 2, data + size);
    if (packed.size() <= PACKEDBLOCKLIMIT) {
        const int32_t n = unpackblock(packed.data(), static_cast<int32_t>(packed.size()));
        if (n != -1 && (n < 1 || n > PACKBLOCKLIMIT)) __builtin_trap();
    }

    const InDirectory inside(directory);
    if (!writeinput("stream", packed.data(), packed.size())) return 0;
    const size_t bytes = static_cast<size_t>(recordsize) * static_cast<size_t>(count < 1 ? 1 : count);
    std::vector<uint8_t> records(bytes, 0);
    const int handle = openresource("stream", 0);
    if (handle < 0) return 0;
    const int32_t result = readpacked(records.data(), recordsize, count, handle);
    closeresource(handle);
    if (result != -1 && result != count) __builtin_trap();
    if (result == count) {
        FILE *file = std::fopen("again", "wb");
        if (file == nullptr) return 0;
        writepacked(records.data(), recordsize, count, file);
        std::fclose(file);
        std::vector<uint8_t> back(bytes, 0xA5);
        const int again = openresource("again", 0);
        if (again < 0) return 0;
        if (readpacked(back.data(), recordsize, count, again) != count) __builtin_trap();
        closeresource(again);
        // An empty array still carries its first record, or one byte of a record split across blocks.
        const size_t defined = count >= 1 || recordsize <= PACKBLOCKLIMIT ? bytes : 1;
        if (!std::equal(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(defined), back.begin()))
            __builtin_trap();
    }
    return 0;
}
