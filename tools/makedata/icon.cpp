// The game's desktop icon: a doorway at dusk seen down a corridor, as an RGB picture.
#include "tools/makedata/icon.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/builder/pngwriter.h"

namespace {

struct Colour {
    int red, green, blue;
};

Colour mix(Colour a, Colour b, int part, int whole) {
    return {a.red + (b.red - a.red) * part / whole, a.green + (b.green - a.green) * part / whole,
            a.blue + (b.blue - a.blue) * part / whole};
}

// What the eye sees at (x, y): walls and floor of the corridor closing in on a bright door.
Colour iconpixel(int x, int y) {
    constexpr int centre = ICONSIZE / 2;
    constexpr int horizon = 30;
    const int dx = std::abs(x - centre);
    // The door: a sky from dusk blue to ember red with a low sun.
    if (dx < 7 && y > 16 && y < 40) {
        const Colour sky = mix({40, 60, 140}, {230, 110, 40}, y - 16, 24);
        const int sx = x - centre, sy = y - 34;
        return sx * sx + sy * sy < 16 ? Colour{255, 220, 120} : sky;
    }
    // The door frame.
    if (dx < 9 && y > 14 && y < 42) return {70, 60, 55};
    // Floor below the horizon in a checker that narrows toward the door; walls above it.
    if (y >= 42 || (y > horizon && dx * 12 < (y - horizon) * 10 + 84)) {
        const int depth = 400 / (y - horizon + 4);
        const int across = (x - centre) * 8 / (y - horizon + 4);
        const bool light = ((depth + (across < 0 ? across - 1 : across)) & 1) != 0;
        const Colour stone = light ? Colour{120, 100, 80} : Colour{80, 64, 52};
        return mix(stone, {20, 16, 14}, 64 - y, 64);
    }
    const Colour wall = ((y / 6 + (x / 10) % 2) % 2) != 0 ? Colour{96, 84, 100} : Colour{84, 72, 90};
    return mix(wall, {16, 14, 24}, dx, centre + 8);
}

}  // namespace

bool writeicon(const std::string& path) {
    std::vector<uint8_t> rgb;
    rgb.reserve(ICONSIZE * ICONSIZE * 3);
    for (int y = 0; y < ICONSIZE; y++) {
        for (int x = 0; x < ICONSIZE; x++) {
            const Colour colour = iconpixel(x, y);
            rgb.push_back(static_cast<uint8_t>(colour.red));
            rgb.push_back(static_cast<uint8_t>(colour.green));
            rgb.push_back(static_cast<uint8_t>(colour.blue));
        }
    }
    return writepngrgb(path, ICONSIZE, ICONSIZE, rgb.data());
}
