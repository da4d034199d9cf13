// Building blocks shared by the areas of the demo level: tiles, surfaces, rooms and sprites.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "tools/builder/mapbuilder.h"
#include "tools/makedata/tilenumbers.h"

// Tiles of the default art that the level's surfaces use: the art's own names for its
// textures and decorations, and the numbers that the game gives a meaning.
namespace leveltile {
constexpr int16_t GREYBRICK = TILE_GREYBRICK;
constexpr int16_t REDBRICK = TILE_REDBRICK;
constexpr int16_t PLANKS = TILE_PLANKS;
constexpr int16_t BLUEPLATES = TILE_BLUEPLATES;
constexpr int16_t CHECKER = TILE_CHECKER;
constexpr int16_t GRASS = TILE_GRASS;
constexpr int16_t DIRT = TILE_DIRT;
constexpr int16_t COBBLE = TILE_COBBLE;
constexpr int16_t PLASTER = TILE_PLASTER;
constexpr int16_t BEAMS = TILE_BEAMS;
constexpr int16_t GRATE = TILE_FLOORGRATE;
constexpr int16_t LAVA = TILE_LAVA;
constexpr int16_t WATER = TILE_WATERFLOW;
constexpr int16_t SLABS = TILE_SLABS;
constexpr int16_t MARBLE = TILE_MARBLE;
constexpr int16_t HEXTECH = TILE_HEXTECH;
constexpr int16_t CARPET = TILE_CARPET;
constexpr int16_t BARS = TILE_BARS;
constexpr int16_t STAINEDGLASS = TILE_STAINEDGLASS;
constexpr int16_t GLASSPANE = TILE_GLASSPANE;
constexpr int16_t MOSSYSTONE = TILE_MOSSYSTONE;
constexpr int16_t PILLAR = TILE_PILLAR;
constexpr int16_t GOLDTRIM = TILE_GOLDTRIM;
constexpr int16_t TECHWALL = TILE_TECHWALL;
constexpr int16_t TRIMPANEL = TILE_TRIMPANEL;
constexpr int16_t VIOLETSTONE = TILE_VIOLETSTONE;
constexpr int16_t CRATE = TILE_CRATE;
constexpr int16_t ROOFTILES = TILE_ROOFTILES;
constexpr int16_t ICEBLOCKS = TILE_ICEBLOCKS;
constexpr int16_t SANDSTONE = TILE_SANDSTONE;
constexpr int16_t DARKBRICK = TILE_DARKBRICK;
constexpr int16_t CAVEROCK = TILE_CAVEROCK;
constexpr int16_t HAZARD = TILE_HAZARD;
constexpr int16_t METALDOOR = TILE_METALDOOR;
constexpr int16_t WOODDOOR = TILE_WOODDOOR;
constexpr int16_t CONSOLE = TILE_CONSOLE;
constexpr int16_t CRYSTAL = TILE_CRYSTAL;
constexpr int16_t FERN = TILE_FERN;
constexpr int16_t LAMP = TILE_LAMP;
constexpr int16_t BANNER = TILE_BANNER;
constexpr int16_t TREE = TILE_TREE;
constexpr int16_t BARREL = TILE_BARREL;
constexpr int16_t EMBLEM = TILE_EMBLEM;
constexpr int16_t SIGN = TILE_SIGN;
constexpr int16_t POOL = 34;        // the pool surface the game animates
constexpr int16_t TARGETWALL = 48;  // shots turn it into the composed tile 9215
constexpr int16_t SKYTWO = 89;      // two-panel sky
constexpr int16_t FOUNTAIN = 90;    // 91 while drinking
constexpr int16_t SKYEIGHT = 93;    // eight-panel sky
constexpr int16_t MIRROR = 165;
constexpr int16_t FLOORMIRROR = 166;
// Switch pictures: one-shot 15 -> 78, lever 66 <-> 69, button 146 <-> 147.
constexpr int16_t SWITCHONCE = 15;
constexpr int16_t SWITCHLEVER = 66;
constexpr int16_t SWITCHBUTTON = 146;
constexpr int16_t HEALTHSMALL = 76;
constexpr int16_t HEALTHLARGE = 77;
constexpr int16_t HEALTHHEART = 78;
constexpr int16_t HEALTHMEDIUM = 79;
constexpr int16_t AMMOB = 101;
constexpr int16_t MONSTER = 110;
constexpr int16_t POD = 114;
constexpr int16_t CREATURE = 115;
constexpr int16_t FLIGHT = 148;
constexpr int16_t BUMPER = 162;
constexpr int16_t AMMOG = 168;
constexpr int16_t AMMOM = 171;
}  // namespace leveltile

// Sector tags of the game.
namespace sectortag {
constexpr int16_t TRIGGERONCE = 1;
constexpr int16_t TRIGGERENTRY = 2;
constexpr int16_t POOL = 4;
constexpr int16_t DOOR = 6;
constexpr int16_t LIFT = 7;
constexpr int16_t SPLITDOOR = 8;
constexpr int16_t CENTREDOOR = 9;
constexpr int16_t WARP = 10;
constexpr int16_t SCROLLWALLS = 11;
constexpr int16_t PLATFORM = 12;
constexpr int16_t SWINGDOORS = 13;
constexpr int16_t CAROUSEL = 14;
constexpr int16_t TRAIN = 15;
constexpr int16_t LEAFDOOR = 16;
}  // namespace sectortag

// Wall tags of the game.
namespace walltag {
constexpr int16_t SCROLLUP = 1;
constexpr int16_t SWITCH = 2;
constexpr int16_t PLATFORMMARKER = 3;
constexpr int16_t SWINGLEAF = 4;
constexpr int16_t TRAINSTOP = 5;
constexpr int16_t SLIDINGLEAF = 6;
constexpr int16_t FOUNTAIN = 7;
constexpr int16_t BOUNCE = 8;  // shots bounce off it
}  // namespace walltag

// Sprite tags of the game.
namespace spritetag {
constexpr int16_t POD = 1;
constexpr int16_t TURRET = 2;
constexpr int16_t SPIN = 3;
constexpr int16_t SWITCH = 4;
constexpr int16_t TARGET = 5;
}  // namespace spritetag

// Links between triggers and what they operate (sector and sprite `secondarytag`s).
namespace triggerlink {
constexpr int16_t WARPRING = 1;    // the three warp pads
constexpr int16_t LIFTLEVER = 2;   // lever in the first gallery room -> the lift door
constexpr int16_t LEAFBUTTON = 3;  // button in the fourth gallery room -> the leaf door
constexpr int16_t CLOSETONCE = 4;  // one-shot switch -> the gallery closet
constexpr int16_t CAGEPLATE = 5;   // pressure plate -> the creature cage
constexpr int16_t DENTURRETS = 6;  // den entrance -> the turrets
constexpr int16_t VAULTLEVER = 7;  // lever sprite in the machine hall -> the vault door
constexpr int16_t SHOWCASE = 8;    // fired by nothing: keeps respawning players out of the aquarium
constexpr int16_t GARDEN = 9;      // fired by nothing: keeps respawning players out of the garden
}  // namespace triggerlink

// A player respawns only in sectors without tags; rooms he could not leave by himself (shut
// behind trigger-only doors, or behind glass) carry the link of what opens them.
void keepoutrespawns(MapPlan& plan, int sector, int16_t link);

// Heights: z grows downward; the eye stands 8192 above the floor.
constexpr int32_t GROUND = 0;
constexpr int32_t EYEHEIGHT = 8192;

// The look of a room: wall, floor and ceiling tiles and a shade for all of them.
struct RoomStyle {
    int16_t wall;
    int16_t floor;
    int16_t ceiling;
    int8_t shade = 0;
};

WallSurface solidwall(int16_t tile, int8_t shade = 0);
// A wall surface with a tag pair.
WallSurface taggedwall(int16_t tile, int16_t primarytag, int16_t secondarytag = 0);
// A portal shown as a solid wall with `picture` (switch niches, mirrors, fake windows).
WallSurface blockingportal(int16_t tile, int16_t picture);

// A portal that shows bars in its opening and stops bodies but not sight or shots.
WallSurface barredwindow();

struct Point {
    int32_t x;
    int32_t y;
};

// A closed loop through `corners`, every edge with `wall`.
PointLoop loopthrough(std::initializer_list<Point> corners, const WallSurface& wall);

// Gives the edge that starts at corner `index` its own surface.
void setedge(PointLoop& loop, int index, const WallSurface& wall);

// Adds a sector with the given outline and heights in the room's style; returns its number.
int addroom(MapPlan& plan, PointLoop outline, int32_t floorz, int32_t ceilingz,
            const RoomStyle& style);
// A rectangular room; the outline starts at (x1, y1) running toward +x.
int addbox(MapPlan& plan, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t floorz,
           int32_t ceilingz, const RoomStyle& style);
// Adds a hole loop (a pillar, or the outline of an inner sector) to `sector`.
void addhole(MapPlan& plan, int sector, PointLoop hole);
// An inner rectangular sector inside `outer`: the hole in the outer sector and the inner
// sector itself; returns the inner sector.
int addinnerbox(MapPlan& plan, int outer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t floorz, int32_t ceilingz, const RoomStyle& style);

// Sprites: upright facing the viewer, wall-aligned running along `angle` (the picture faces a
// quarter turn less), or flat on the floor.
SpriteRec facesprite(int sector, int32_t x, int32_t y, int32_t z, int16_t tile, uint8_t scale = 64);
SpriteRec wallsprite(int sector, int32_t x, int32_t y, int32_t z, int16_t tile, int16_t angle,
                     uint8_t scale = 64);
SpriteRec floorsprite(int sector, int32_t x, int32_t y, int32_t z, int16_t tile, uint8_t scale = 64);
// A pickup lying on the floor at `floorz`.
SpriteRec pickup(int sector, int32_t x, int32_t y, int32_t floorz, int16_t tile);

// The sectors that the level's notes and the plan point at.
struct LevelLandmarks {
    int startsector = -1;
};

// The areas, each adding its sectors and sprites; they meet along shared edges.
void buildstarthall(MapPlan& plan, LevelLandmarks& landmarks);
void buildstairsandterrace(MapPlan& plan);
void buildgallery(MapPlan& plan);
void buildcourtyard(MapPlan& plan);
void buildmachinehall(MapPlan& plan);
void buildtrainline(MapPlan& plan);
void buildden(MapPlan& plan);
void buildgarden(MapPlan& plan);
