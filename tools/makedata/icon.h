// The game's desktop icon: a doorway at dusk seen down a corridor, as an RGB picture.
#pragma once

#include <string>

constexpr int ICONSIZE = 64;           // pixels square
constexpr const char* ICONFILE = "halvoric.png";

// Writes the icon as a PNG; false when it cannot.
bool writeicon(const std::string& path);
