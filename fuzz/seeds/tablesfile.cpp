// Writes the seed corpus of the tables file fuzzer: a full table file and a cut one.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/seedfile.h"
#include "world/tablesformat.h"

// Computes the sine and arctangent tables and a patterned font, encodes them together, and writes
// the result whole and as its first 5000 bytes.
int main(int argc, char **argv) {
    if (argc < 2) return 1;
    int16_t sine[SINEENTRIES], arctan[ARCTANFILEENTRIES];
    uint8_t font[FONTBYTES];
    // A full turn is 2048 entries: entry 512 holds 16384, the sine's peak.
    for (int i = 0; i < SINEENTRIES; i++)
        sine[i] = static_cast<int16_t>(std::lround(16384 * std::sin(i * 3.14159265358979 / 1024)));
    // Entry 640 is zero; entry 800 has ratio 1 and holds 16384.
    for (int i = 0; i < ARCTANFILEENTRIES; i++)
        arctan[i] = static_cast<int16_t>(std::lround(std::atan((i - 640) / 160.0) * 65536 / 3.14159265358979));
    for (int i = 0; i < FONTBYTES; i++) font[i] = static_cast<uint8_t>(i * 13);
    const std::vector<uint8_t> tables = encodetablesfile(sine, arctan, font, font);
    writeseed(argv[1], "tables", tables);
    writeseed(argv[1], "cut", std::vector<uint8_t>(tables.begin(), tables.begin() + 5000));
    return 0;
}
