// The world: sectors, walls and sprites in fixed-capacity global arrays.
#pragma once

#include <cstdint>

constexpr int SECTORLIMIT = 1024;  // sectors; also a free sprite's `sector`
constexpr int WALLLIMIT = 8192;    // walls
constexpr int SPRITELIMIT = 4096;  // sprites
constexpr int STATUSLIMIT = 1024;  // status lists; also a free sprite's `status`

// One room: walls firstwall .. firstwall + wallcount - 1 form its closed loops.
struct SectorRec {
    int16_t firstwall;
    int16_t wallcount;
    int32_t ceilingheight;  // z of the ceiling (at the first wall when sloped)
    int32_t floorheight;    // z of the floor (at the first wall when sloped)
    int16_t ceilingflags;
    int16_t floorflags;
    int16_t ceilingtile;
    int16_t ceilingslope;  // z change per unit across the first wall, in 1/4096
    int8_t ceilingshade;
    uint8_t ceilingpalette;
    uint8_t ceilingpanx;
    uint8_t ceilingpany;
    int16_t floortile;
    int16_t floorslope;
    int8_t floorshade;
    uint8_t floorpalette;
    uint8_t floorpanx;
    uint8_t floorpany;
    uint8_t visrange;  // distance-shading factor
    uint8_t spare;     // kept unchanged for the game
    int16_t primarytag;
    int16_t secondarytag;
    int16_t gameword;
};

// Ceiling and floor flag bits.
constexpr int PLANE_SKY = 1;
constexpr int PLANE_SLOPED = 2;
constexpr int PLANE_SWAPAXES = 4;
constexpr int PLANE_DOUBLEDENSITY = 8;
constexpr int PLANE_MIRRORFIRST = 16;
constexpr int PLANE_MIRRORSECOND = 32;
constexpr int PLANE_FIRSTWALLALIGN = 64;
constexpr int PLANE_KINDMASK = 384;  // 0 plain, 128 masked, 256 translucent, 384 reverse translucent

// One directed edge from (x, y) to the point of wall `nextpoint`.
struct WallRec {
    int32_t x;
    int32_t y;
    int16_t nextpoint;
    int16_t otherwall;    // matching wall of the other side, or -1
    int16_t othersector;  // sector on the other side, or -1 when solid
    int16_t flags;
    int16_t tile;
    int16_t maskedtile;
    int8_t shade;
    uint8_t palette;
    uint8_t repeatx;
    uint8_t repeaty;
    uint8_t panx;
    uint8_t pany;
    int16_t primarytag;
    int16_t secondarytag;
    int16_t gameword;
};

// Wall flag bits.
constexpr int WALL_BLOCKING = 1;
constexpr int WALL_LOWERFROMOTHER = 2;
constexpr int WALL_ALTALIGN = 4;
constexpr int WALL_MIRRORX = 8;
constexpr int WALL_MASKED = 16;
constexpr int WALL_BLOCKINGPORTAL = 32;
constexpr int WALL_BLOCKSHOTS = 64;
constexpr int WALL_TRANSLUCENT = 128;
constexpr int WALL_MIRRORY = 256;
constexpr int WALL_REVERSETRANS = 512;

// One object placed in the world.
struct SpriteRec {
    int32_t x, y, z;  // z is the bottom of an upright sprite unless flag bit 7 is set
    int16_t flags;
    int16_t tile;
    int8_t shade;
    uint8_t palette;
    uint8_t clipradius;
    uint8_t spare;
    uint8_t scalex;  // world width = tile width * scalex / 4
    uint8_t scaley;  // world height = tile height * scaley * 4
    int8_t offsetx;
    int8_t offsety;
    int16_t sector;  // SECTORLIMIT when free
    int16_t status;  // STATUSLIMIT when free
    int16_t angle;
    int16_t ownerid;
    int16_t velx, vely, velz;
    int16_t primarytag;
    int16_t secondarytag;
    int16_t gameword;
};

// Sprite flag bits.
constexpr int SPRITE_BLOCKING = 1;
constexpr int SPRITE_TRANSLUCENT = 2;
constexpr int SPRITE_MIRRORX = 4;
constexpr int SPRITE_MIRRORY = 8;
constexpr int SPRITE_KINDMASK = 48;  // 0 face, 16 wall-aligned, 32 floor-aligned, 48 voxel
constexpr int SPRITE_KIND_FACE = 0;
constexpr int SPRITE_KIND_WALL = 16;
constexpr int SPRITE_KIND_FLOOR = 32;
constexpr int SPRITE_KIND_VOXEL = 48;
constexpr int SPRITE_ONESIDED = 64;
constexpr int SPRITE_CENTRED = 128;
constexpr int SPRITE_HITTABLE = 256;
constexpr int SPRITE_REVERSETRANS = 512;
constexpr int SPRITE_INVISIBLE = 32768;

extern SectorRec sectors[SECTORLIMIT];
extern WallRec walls[WALLLIMIT];
extern SpriteRec sprites[SPRITELIMIT];
extern int16_t sectortotal;  // sectors in use: 0 .. sectortotal - 1
extern int16_t walltotal;    // walls in use
