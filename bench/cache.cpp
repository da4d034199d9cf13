// Prints the cost of cache placement and aging with a cache full of tile-sized blocks.
#include <chrono>
#include <cstdio>
#include <cstdint>

#include "resources/cache.h"

namespace {

// Fills an 8 MiB block with randomly sized entries through allocache and times the whole loop,
// then times decaycachelocks alone on the cache that loop leaves behind. The generator has a fixed
// seed, so each run asks for the same sequence. The arrays are static, so the pointers start out
// null.
constexpr int32_t BENCHCACHEBYTES = 8 * 1048576;
constexpr int OWNERS = 4096;

alignas(16) uint8_t block[BENCHCACHEBYTES];
uint8_t *pointers[OWNERS];
uint8_t locks[OWNERS];

}  // namespace

int main() {
    initcache(block, BENCHCACHEBYTES);
    uint32_t random = 12345;
    auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    const int rounds = 200000;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        const int owner = static_cast<int>(next() % OWNERS);
        // An owner that still holds a block is passed over, so the time is later divided by
        // cacheallocations and not by the rounds.
        if (pointers[owner] != nullptr) continue;
        locks[owner] = static_cast<uint8_t>(1 + next() % 199);
        // Sizes run from 256 to 256 + 16383 = 16639 bytes.
        allocache(&pointers[owner], static_cast<int32_t>(256 + next() % 16384), &locks[owner]);
        if (round % 64 == 0) decaycachelocks();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("allocache: %d placements, %d entries at the end, %.2f microseconds per placement\n",
                cacheallocations, cacheentrycount, seconds * 1e6 / (cacheallocations > 0 ? cacheallocations : 1));

    const int decays = 100000;
    const auto decaystart = std::chrono::steady_clock::now();
    // With no placements in between, this loop measures aging alone.
    for (int i = 0; i < decays; ++i) decaycachelocks();
    const double decayseconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - decaystart).count();
    std::printf("decaycachelocks: %.3f microseconds per run over %d entries\n", decayseconds * 1e6 / decays,
                cacheentrycount);
    return 0;
}
