// Fuzzes "palette.dat": any bytes as the file; then the same bytes completed to the length their
// shade count claims, so that the grid, the lookups and the nearest-colour search see every
// palette the input can spell.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/scratchdirectory.h"
#include "world/byteformat.h"
#include "world/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("palettefile");
    const InDirectory inside(directory);
    writeinput("palette.dat", data, size);
    paletteloaded = false;
    readpalettefile();
    if (size >= PALETTELOOKUPOFFSET) {
        const int16_t shades = readle16(data + PALETTESHADECOUNTOFFSET);
        if (shades >= 1 && shades <= 4) {
            std::vector<uint8_t> whole(data, data + size);
            if (whole.size() < static_cast<size_t>(palettefilebytes(shades)))
                whole.resize(static_cast<size_t>(palettefilebytes(shades)), 0);
            writeinput("palette.dat", whole.data(), whole.size());
            readpalettefile();
        }
    }
    if (paletteloaded) {
        uint8_t remap[256];
        for (int c = 0; c < 256; c++) remap[c] = static_cast<uint8_t>(c ^ (size & 255));
        makelookup(1, remap, 0, 0, 0, true);
        // A tinted table costs a search per shade and colour: one shade is enough to cover it.
        if (shadecount == 1) makelookup(2, remap, data[size % 768 < size ? size % 768 : 0] & 63, 20, 40, true);
        for (size_t i = 0; i + 3 <= size && i < 96; i += 3)
            if (nearestcolour(data[i] & 63, data[i + 1] & 63, data[i + 2] & 63) > 255) __builtin_trap();
        setbrightnesslevel(static_cast<int>(size % 20), basepalette, 1);
    }
    return 0;
}
