// Tile numbers of the default art that have no fixed meaning in the game: the textures and
// decorations a level builds with. Tiles the game itself names keep their plain numbers.
#pragma once

// Walls.
constexpr int TILE_GREYBRICK = 0;
constexpr int TILE_REDBRICK = 1;
constexpr int TILE_PLANKS = 2;
constexpr int TILE_BLUEPLATES = 6;
constexpr int TILE_MOSSYSTONE = 35;
constexpr int TILE_PILLAR = 36;       // 32 × 64
constexpr int TILE_GOLDTRIM = 38;     // 64 × 16
constexpr int TILE_TECHWALL = 39;
constexpr int TILE_TRIMPANEL = 40;    // 48 × 64
constexpr int TILE_MURAL = 41;        // 96 × 64
constexpr int TILE_VIOLETSTONE = 42;
constexpr int TILE_CRATE = 44;
constexpr int TILE_ICEBLOCKS = 47;
constexpr int TILE_SANDSTONE = 50;    // 128 × 64
constexpr int TILE_DARKBRICK = 52;
constexpr int TILE_TEALTILES = 53;
constexpr int TILE_CAVEROCK = 55;     // 128 × 128
constexpr int TILE_HAZARD = 56;       // 64 × 32, for lift and door edges
constexpr int TILE_METALDOOR = 57;    // 64 × 128
constexpr int TILE_WOODDOOR = 58;     // 64 × 128
// Floors and ceilings.
constexpr int TILE_CHECKER = 8;
constexpr int TILE_GRASS = 9;
constexpr int TILE_DIRT = 10;
constexpr int TILE_COBBLE = 11;       // 128 × 128
constexpr int TILE_PLASTER = 12;
constexpr int TILE_BEAMS = 13;
constexpr int TILE_FLOORGRATE = 14;
constexpr int TILE_SLABS = 24;
constexpr int TILE_MARBLE = 25;
constexpr int TILE_HEXTECH = 26;
constexpr int TILE_CARPET = 27;
constexpr int TILE_LIGHTPANEL = 43;
constexpr int TILE_SAND = 45;
constexpr int TILE_ROOFTILES = 46;
// Animated: four frames from the first tile, which carries the animation.
constexpr int TILE_LAVA = 16;         // 16..19
constexpr int TILE_WATERFLOW = 20;    // 20..23
constexpr int TILE_CONSOLE = 60;      // 60..63, oscillating
// Masked walls (transparent texels) and translucent walls.
constexpr int TILE_BARS = 28;
constexpr int TILE_CHAINFENCE = 29;
constexpr int TILE_STAINEDGLASS = 30;  // translucent
constexpr int TILE_VINES = 31;
constexpr int TILE_GLASSPANE = 32;     // translucent
constexpr int TILE_LATTICE = 33;
// Decorations, standing on the floor as face sprites unless noted.
constexpr int TILE_CRYSTAL = 3;
constexpr int TILE_FERN = 4;
constexpr int TILE_LAMP = 5;
constexpr int TILE_BANNER = 7;
constexpr int TILE_TREE = 130;        // 64 × 128
constexpr int TILE_BARREL = 131;
constexpr int TILE_TORCH = 132;       // 132..134, oscillating
constexpr int TILE_EMBLEM = 136;      // floor-aligned sprite
constexpr int TILE_SIGN = 137;        // wall-aligned sprite
