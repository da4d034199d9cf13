// The default "game.cfg": a 640 × 480 window in 8 bits with the mouse on.
#pragma once

#include <string>

constexpr int CONFIGRESOLUTION = 8;  // 640 × 480 in the configuration's resolution table

// The text of the file, in the key = value syntax the game reads, with the controls spelled out.
std::string gameconfigtext();
