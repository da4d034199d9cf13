// Writes the seed corpus of the art file fuzzer: small art files, well-formed and damaged.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "world/artformat.h"
#include "world/byteformat.h"

namespace {

void write(const std::string &directory, const char *name, const std::vector<uint8_t> &bytes) {
    FILE *file = std::fopen((directory + "/" + name).c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    std::vector<uint8_t> pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<uint8_t>(i * 7 % 256);
    const ArtTileImage tiles[] = {{8, 8, 0, pixels.data()}, {0, 0, 0, nullptr},
                                  {16, 4, 0x02030183, pixels.data()}, {64, 64, 0, pixels.data()}};
    const std::vector<uint8_t> art = encodeartfile(20, tiles);
    write(directory, "four-tiles", art);
    write(directory, "one-tile", encodeartfile(9215, std::span(tiles, 1)));
    std::vector<uint8_t> cut = art;
    cut.resize(art.size() - 100);
    write(directory, "pixels-cut", cut);
    std::vector<uint8_t> reversed = art;
    writele32(reversed.data() + 12, 10);
    write(directory, "reversed", reversed);
    std::vector<uint8_t> negative = art;
    writele16(negative.data() + 16, -8);
    write(directory, "negative-width", negative);
    return 0;
}
