// Player 0's view drawn by the classic renderer at 320 x 200 and saved as a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Draws the view from player 0 at `horizon` into a frame in memory, writes it to `path` as a
// PNG under the base palette, and returns its pixels row by row. With `withsprites` the masked
// pass draws the sprites too, the player's own hidden as the game hides it.
std::vector<uint8_t> saveplayerview(const std::string& path, int32_t horizon, bool withsprites = false);
