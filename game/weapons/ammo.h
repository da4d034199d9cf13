// Ammunition: the three counters of each player and the status bar fields that show them.
#pragma once

#include <cstdint>

constexpr int32_t AMMOLIMIT = 999;

// The kinds of ammunition: B for weapon 2, M for weapon 3, G for weapon 4.
enum AmmoKind : int { AMMO_B, AMMO_M, AMMO_G };

// Player p's counter of `kind`.
int16_t &ammunition(int p, AmmoKind kind);

// Changes player p's counter by delta, at most AMMOLIMIT; below 1 it becomes 0 with "doh.wav".
// The status bar field is redrawn when p is the viewed player and the bar is shown.
void changeammo(int p, AmmoKind kind, int32_t delta);
