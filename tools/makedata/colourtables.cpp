// Shading toward black and two-to-one mixing, both resolved by nearestcolour.
#include "tools/makedata/colourtables.h"

#include "tools/makedata/palettedesign.h"
#include "world/palette.h"

// Fills the two lookup tables by mixing palette components in integers and asking nearestcolour
// for the closest palette entry. Both builders read basepalette, so it must be filled first.
// tableskeepopaque then scans the finished tables for opaque inputs that came out transparent.
void buildshadetable(uint8_t* lookup) {
    for (int shade = 0; shade < SHADELEVELS; shade++)
        for (int colour = 0; colour < 256; colour++) {
            uint8_t& entry = lookup[shade * 256 + colour];
            if (shade == 0 || colour == TRANSPARENT) {
                entry = static_cast<uint8_t>(colour);
                continue;
            }
            const uint8_t* rgb = basepalette + colour * 3;
            // The last level still keeps 1/32 of the colour. Adding half the divisor rounds to
            // nearest: 63 at shade 16 gives (63 × 16 + 16) / 32 = 32.
            const int keep = SHADELEVELS - shade;
            entry = static_cast<uint8_t>(nearestcolour((rgb[0] * keep + SHADELEVELS / 2) / SHADELEVELS,
                                                       (rgb[1] * keep + SHADELEVELS / 2) / SHADELEVELS,
                                                       (rgb[2] * keep + SHADELEVELS / 2) / SHADELEVELS));
        }
}

void buildblendtable(uint8_t* blend) {
    for (int a = 0; a < 256; a++)
        for (int b = 0; b < 256; b++) {
            const uint8_t* first = basepalette + a * 3;
            const uint8_t* second = basepalette + b * 3;
            // The order of a and b matters: components 63 and 0 give 127 / 3 = 42, while 0 and 63
            // give 64 / 3 = 21.
            blend[a * 256 + b] = static_cast<uint8_t>(nearestcolour((first[0] * 2 + second[0] + 1) / 3,
                                                                    (first[1] * 2 + second[1] + 1) / 3,
                                                                    (first[2] * 2 + second[2] + 1) / 3));
        }
}

bool tableskeepopaque(const uint8_t* lookup, const uint8_t* blend) {
    for (int shade = 0; shade < SHADELEVELS; shade++)
        for (int colour = 0; colour < TRANSPARENT; colour++)
            if (lookup[shade * 256 + colour] == TRANSPARENT) return false;
    for (int a = 0; a < TRANSPARENT; a++)
        for (int b = 0; b < TRANSPARENT; b++)
            if (blend[a * 256 + b] == TRANSPARENT) return false;
    return true;
}
