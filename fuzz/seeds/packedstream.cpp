// Writes the seed corpus of the packed stream fuzzer: record arrays packed by writepacked, each
// behind the two bytes that tell the target their record size and count.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/seedfile.h"
#include "resources/cache.h"
#include "resources/packed.h"

namespace {

constexpr int32_t SEEDCACHEBYTES = 1 << 20;
alignas(16) uint8_t cacheblock[SEEDCACHEBYTES];

// The stream of `count` records of SIZES[sizeindex] (see the target) behind its two selector bytes.
std::vector<uint8_t> seed(int sizeindex, int32_t size, int32_t count, const std::vector<uint8_t> &records) {
    const std::string path = "/tmp/packedseed-" + std::to_string(sizeindex) + "-" + std::to_string(count);
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return {};
    writepacked(records.data(), size, count, file);
    std::fclose(file);
    std::vector<uint8_t> out{static_cast<uint8_t>(sizeindex | (count / 64) << 3), static_cast<uint8_t>(count % 64)};
    file = std::fopen(path.c_str(), "rb");
    for (int c; file != nullptr && (c = std::fgetc(file)) != EOF;) out.push_back(static_cast<uint8_t>(c));
    if (file != nullptr) std::fclose(file);
    std::remove(path.c_str());
    return out;
}

std::vector<uint8_t> counting(size_t length, int step) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>((i * step) ^ (i >> 5));
    return bytes;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    initcache(cacheblock, SEEDCACHEBYTES);
    writeseed(directory, "one-byte", seed(0, 1, 1, {42}));
    writeseed(directory, "equal-words", seed(2, 4, 10, std::vector<uint8_t>(40, 9)));
    writeseed(directory, "moves", seed(3, 6, 16, counting(96, 3)));
    writeseed(directory, "walls", seed(4, 32, 63, counting(32 * 63, 1)));
    writeseed(directory, "sprites", seed(6, 44, 500, counting(44 * 500, 7)));
    writeseed(directory, "big-record", seed(7, 20000, 1, counting(20000, 5)));
    writeseed(directory, "empty-count", seed(1, 2, 0, {1, 2}));
    return 0;
}
