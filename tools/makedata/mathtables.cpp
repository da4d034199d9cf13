// Sine and arctangent from the standard library; rounding to the nearest integer.
#include "tools/makedata/mathtables.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double ANGLEUNITSPERRADIAN = 2048.0 / (2.0 * std::numbers::pi);
}

void buildsinetable(int16_t* sine) {
    for (int i = 0; i < SINETABLEENTRIES; i++)
        sine[i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(i * 2.0 * std::numbers::pi / SINETABLEENTRIES)));
}

void buildarctanhalf(int16_t* arctanhalf) {
    for (int i = 0; i < ARCTANHALFENTRIES; i++)
        arctanhalf[i] = static_cast<int16_t>(std::lround(64.0 * ANGLEUNITSPERRADIAN * std::atan((i - 639) / 160.0)));
}
