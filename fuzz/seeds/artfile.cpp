// Writes the seed corpus of the art file fuzzer: small art files, well-formed and damaged.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/seedfile.h"
#include "world/artformat.h"
#include "world/byteformat.h"

// Builds small art files in memory from one shared pixel pattern and writes each to the directory
// in argv[1]. The damaged seeds start from copies of the encoded four-tile file, so each has a
// single fault in otherwise valid bytes.
int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    std::vector<uint8_t> pixels(64 * 64);
    // Since 7 is odd, all 256 byte values occur before the pattern repeats; 4096 bytes cover the
    // largest tile.
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<uint8_t>(i * 7 % 256);
    const ArtTileImage tiles[] = {{8, 8, 0, pixels.data()}, {0, 0, 0, nullptr},
                                  {16, 4, 0x02030183, pixels.data()}, {64, 64, 0, pixels.data()}};
    const std::vector<uint8_t> art = encodeartfile(20, tiles);
    writeseed(directory, "four-tiles", art);
    writeseed(directory, "one-tile", encodeartfile(9215, std::span(tiles, 1)));
    std::vector<uint8_t> cut = art;
    cut.resize(art.size() - 100);
    writeseed(directory, "pixels-cut", cut);
    std::vector<uint8_t> reversed = art;
    // Puts 10 below the starting number 20.
    writele32(reversed.data() + 12, 10);
    writeseed(directory, "reversed", reversed);
    std::vector<uint8_t> negative = art;
    writele16(negative.data() + 16, -8);
    writeseed(directory, "negative-width", negative);
    return 0;
}
