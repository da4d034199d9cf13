// Walls of the target tile 48, which a hit marks with the composed tile 9215.
#pragma once

constexpr int TARGETWALLTILE = 48;
constexpr int MARKEDTARGETTILE = 9215;  // tile 48 with the flash tile over it, made at start-up

// The wall shows the marked target when that tile exists, and "hello.wav" plays.
void markwalltarget(int wall);
