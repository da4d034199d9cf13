// The sine and arctangent tables of "tables.dat", computed from their definitions.
#pragma once

#include <cstdint>

constexpr int SINETABLEENTRIES = 2048;
constexpr int ARCTANHALFENTRIES = 640;

// Entry i: sine of i/2048 of a turn × 16384, rounded.
void buildsinetable(int16_t* sine);

// The first half of the arctangent table (the engine mirrors it: entry 1279 − i = −entry i).
// Entry i holds the angle of direction (160, i − 639) in 1/64 angle units, rounded, so that
// after mirroring entry 640 + k is exactly the angle of (160, k) for every k ≥ 0: straight
// along an axis reads 0. Below 640 the mirrored table is one step of k early.
void buildarctanhalf(int16_t* arctanhalf);
