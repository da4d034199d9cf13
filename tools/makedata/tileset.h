// The tiles of the default art, gathered by number before they are written into art files.
#pragma once

#include <cstdint>
#include <map>

#include "tools/makedata/canvas.h"

struct TileArt {
    Canvas canvas;
    int32_t attrib = 0;
};

using TileSet = std::map<int, TileArt>;

// Animation types of the attribute word.
constexpr int ANIM_NONE = 0;
constexpr int ANIM_OSCILLATE = 1;
constexpr int ANIM_FORWARD = 2;
constexpr int ANIM_BACKWARD = 3;

// The attribute word: frame count (0..63), type, signed picture offsets, clock shift.
int32_t tileattribute(int frames, int type, int xoffset, int yoffset, int speed);

// Adds (or replaces) a tile.
void puttile(TileSet& tiles, int number, Canvas canvas, int32_t attrib = 0);

// Adds a sprite tile whose y offset puts its lowest opaque row on the floor: a face sprite
// stands on its bottom row, so transparent rows below the picture would make it float.
void putstandingsprite(TileSet& tiles, int number, Canvas canvas);

// The art of each group of tiles.
void drawwalltextures(TileSet& tiles);
void drawfloortextures(TileSet& tiles);
void drawanimatedtextures(TileSet& tiles);
void drawmaskedtextures(TileSet& tiles);
void drawfixturetiles(TileSet& tiles);   // switches, fountain, mirrors, bumper, target wall
void drawskytiles(TileSet& tiles);
void drawcreaturetiles(TileSet& tiles);  // player, monster, pod, creature, dead player
void drawitemtiles(TileSet& tiles);      // pickups, projectiles, effects
void drawinterfacetiles(TileSet& tiles, const uint8_t* largefont);  // status bar, pictures, icons
void drawdecorationtiles(TileSet& tiles);
