// Writes the seed corpus of the palette file fuzzer: a palette with few shades, one with a bad
// colour and one cut inside its lookup table.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/seedfile.h"
#include "world/paletteformat.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    uint8_t palette[PALETTEBYTES];
    for (int i = 0; i < PALETTEBYTES; i++) palette[i] = static_cast<uint8_t>((i * 37) % 64);
    std::vector<uint8_t> lookup(256 * 4), blend(BLENDTABLEBYTES);
    for (size_t i = 0; i < lookup.size(); i++) lookup[i] = static_cast<uint8_t>(i);
    for (size_t i = 0; i < blend.size(); i++) blend[i] = static_cast<uint8_t>(i >> 8);
    const std::vector<uint8_t> file = encodepalettefile(palette, 4, lookup.data(), blend.data());
    // The fuzzer completes a file to its claimed length, so the seeds stop after the lookups.
    writeseed(argv[1], "four-shades", std::vector<uint8_t>(file.begin(), file.begin() + PALETTELOOKUPOFFSET + 1024));
    std::vector<uint8_t> badcolour(file.begin(), file.begin() + PALETTELOOKUPOFFSET + 512);
    badcolour[100] = 64;
    writeseed(argv[1], "bad-colour", badcolour);
    const std::vector<uint8_t> oneshade = encodepalettefile(palette, 1, lookup.data(), blend.data());
    writeseed(argv[1], "one-shade", std::vector<uint8_t>(oneshade.begin(), oneshade.begin() + PALETTELOOKUPOFFSET + 256));
    writeseed(argv[1], "header-only", std::vector<uint8_t>(file.begin(), file.begin() + 700));
    return 0;
}
