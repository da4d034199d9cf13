// Ramp colours: each ramp is interpolated through a dark, a middle and a bright key colour.
#include "tools/makedata/palettedesign.h"

#include <algorithm>

namespace {

struct RampKeys {
    uint8_t dark[3], middle[3], bright[3];
};

// Index order matches the ramp constants: grey, brown, green, blue, red, gold, player, violet.
constexpr RampKeys RAMPKEYS[RAMPCOUNT] = {
    {{0, 0, 0}, {30, 30, 31}, {63, 63, 63}},
    {{3, 2, 1}, {34, 23, 12}, {58, 42, 24}},
    {{1, 3, 1}, {16, 33, 12}, {32, 58, 24}},
    {{1, 2, 5}, {13, 23, 43}, {28, 44, 63}},
    {{4, 0, 0}, {44, 10, 6}, {63, 26, 16}},
    {{4, 3, 0}, {50, 35, 6}, {63, 56, 18}},
    {{0, 3, 4}, {6, 32, 35}, {18, 58, 60}},
    {{3, 1, 4}, {33, 14, 38}, {56, 30, 63}},
};
static_assert(sizeof(RAMPKEYS) / sizeof(RAMPKEYS[0]) == RAMPCOUNT);

// The transparent colour is a loud magenta that no ramp comes near, so that no nearest-colour
// search for a shaded or blended colour ever lands on it.
constexpr uint8_t TRANSPARENTRGB[3] = {63, 0, 63};

}  // namespace

uint8_t rampcolour(int ramp, int level) {
    return static_cast<uint8_t>(ramp + std::clamp(level, 0, RAMPTOP));
}

void buildbasepalette(uint8_t* palette) {
    for (int r = 0; r < RAMPCOUNT; r++) {
        const RampKeys& keys = RAMPKEYS[r];
        for (int level = 0; level < RAMPLENGTH; level++) {
            const uint8_t* from = level < 16 ? keys.dark : keys.middle;
            const uint8_t* to = level < 16 ? keys.middle : keys.bright;
            const int step = level < 16 ? level : level - 16;
            const int span = level < 16 ? 16 : 15;
            for (int c = 0; c < 3; c++)
                palette[(r * RAMPLENGTH + level) * 3 + c] =
                    static_cast<uint8_t>(from[c] + ((to[c] - from[c]) * step + span / 2) / span);
        }
    }
    for (int c = 0; c < 3; c++) palette[TRANSPARENT * 3 + c] = TRANSPARENTRGB[c];
}
