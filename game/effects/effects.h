// Sector effects: the lists the level's tags build, and the continuous effects of every tick.
#pragma once

#include <cstdint>

constexpr int POOLLIMIT = 64;            // pool sectors (sector tag 4)
constexpr int WARPLIMIT = 16;            // warp sectors (sector tag 10)
constexpr int SCROLLSECTORLIMIT = 16;    // sectors with scrolling walls (sector tag 11)
constexpr int PLATFORMLIMIT = 16;        // floating platforms (sector tag 12)
constexpr int SWINGDOORLIMIT = 32;       // swinging doors (walls of tag 4 in sectors of tag 13)
constexpr int CAROUSELLIMIT = 4;         // carousels (sector tag 14)
constexpr int CAROUSELWALLLIMIT = 16;    // walls turned per carousel
constexpr int TRAINLIMIT = 4;            // trains (sector tag 15)
constexpr int TRAINSECTORLIMIT = 128;    // sectors carried per train, the train sector first
constexpr int TRAINSTOPLIMIT = 8;        // stops per train
constexpr int SCROLLWALLLIMIT = 64;      // vertically scrolling walls (wall tag 1)
constexpr int SPINNERLIMIT = 16;         // spinning sprites (sprite tag 3)
constexpr int MIRRORLIMIT = 64;          // wall mirrors (masked tile 165)
constexpr int FLOORMIRRORLIMIT = 64;     // floor mirrors (floor tile 166)

constexpr int16_t MIRRORTILE = 165;        // a wall's masked tile that makes it a mirror
constexpr int16_t FLOORMIRRORTILE = 166;   // a floor tile that makes the floor a mirror
constexpr int16_t MIRRORFIRSTTILE = 4000;  // mirror m draws into tile 4000 + m

// Sector, wall and sprite tags the effects read.
constexpr int16_t SECTOR_TRIGGERONCE = 1;
constexpr int16_t SECTOR_TRIGGERENTRY = 2;
constexpr int16_t SECTOR_POOL = 4;
constexpr int16_t SECTOR_DOOR = 6;
constexpr int16_t SECTOR_LIFT = 7;
constexpr int16_t SECTOR_SPLITDOOR = 8;
constexpr int16_t SECTOR_CENTREDOOR = 9;
constexpr int16_t SECTOR_WARP = 10;
constexpr int16_t SECTOR_SCROLLWALLS = 11;
constexpr int16_t SECTOR_PLATFORM = 12;
constexpr int16_t SECTOR_SWINGDOORS = 13;
constexpr int16_t SECTOR_CAROUSEL = 14;
constexpr int16_t SECTOR_TRAIN = 15;
constexpr int16_t SECTOR_LEAFDOOR = 16;
constexpr int16_t WALL_SCROLLUP = 1;
constexpr int16_t WALL_SWITCH = 2;
constexpr int16_t WALL_PLATFORMMARKER = 3;
constexpr int16_t WALL_SWINGLEAF = 4;
constexpr int16_t WALL_TRAINSTOP = 5;
constexpr int16_t WALL_SLIDINGLEAF = 6;
constexpr int16_t WALL_FOUNTAIN = 7;
constexpr int16_t SPRITE_PODTAG = 1;
constexpr int16_t SPRITE_TURRETTAG = 2;
constexpr int16_t SPRITE_SPINTAG = 3;
constexpr int16_t SPRITE_SWITCHTAG = 4;

// A floating platform bobbing and gliding inside its surrounding sector.
struct PlatformRec {
    int16_t sector;
    int16_t dx, dy;                  // step per tick, +-16
    int32_t minx, miny, maxx, maxy;  // range of the platform's first wall point
    int32_t basefloor;
};

// A swinging door: five walls, the first's point the pivot; walls 1..3 turn about it.
struct SwingDoorRec {
    int16_t sector;
    int16_t wall[5];
    int32_t pivotx, pivoty;
    int32_t homex[3], homey[3];  // closed positions of the points of walls 1..3
    int16_t angle, speed;
    int16_t closedangle, openangle;
    int16_t direction;  // +1 or -1: the way it opens
};

// A carousel: the walls of its sector turning about their centre.
struct CarouselRec {
    int16_t sector;
    int32_t centrex, centrey;
    int16_t wallcount;  // walls turned: the sector's first ones, at most CAROUSELWALLLIMIT
    int32_t homex[CAROUSELWALLLIMIT], homey[CAROUSELWALLLIMIT];
    int16_t angle;
};

// A train: the walls inside its sector and the sectors it carries sliding along x between stops.
struct TrainRec {
    int16_t sectorcount;
    int16_t sector[TRAINSECTORLIMIT];  // the train sector first
    int16_t stopcount;
    int32_t stopx[TRAINSTOPLIMIT];     // ascending
    int16_t stop;                      // the stop it heads for
    int32_t minx, miny, maxx, maxy;    // the train sector's box
    int32_t positionx;
    int32_t velocity;
    int32_t stoptimer;
};

// A wall mirror and the sector behind it that its view is drawn through.
struct MirrorRec {
    int16_t wall;
    int16_t sector;
};

extern int16_t poolsectors[POOLLIMIT];  // pool sectors; count in poolcount
extern int32_t poolcount;
extern int16_t warpsectors[WARPLIMIT];  // warp sectors in sector order; count in warpcount
extern int32_t warpcount;
extern int16_t scrollsectors[SCROLLSECTORLIMIT];  // sectors whose walls scroll sideways
extern int32_t scrollsectorcount;
extern PlatformRec platforms[PLATFORMLIMIT];  // floating platforms; count in platformcount
extern int32_t platformcount;
extern SwingDoorRec swingdoors[SWINGDOORLIMIT];  // swinging doors; count in swingdoorcount
extern int32_t swingdoorcount;
extern CarouselRec carousels[CAROUSELLIMIT];  // carousels; count in carouselcount
extern int32_t carouselcount;
extern TrainRec trains[TRAINLIMIT];  // trains; count in traincount
extern int32_t traincount;
extern int16_t scrollwalls[SCROLLWALLLIMIT];  // walls whose texture scrolls up
extern int32_t scrollwallcount;
extern int16_t spinners[SPINNERLIMIT];  // spinning sprites; count in spinnercount
extern int32_t spinnercount;
extern MirrorRec mirrors[MIRRORLIMIT];  // wall mirrors, mirror m drawing into tile 4000 + m
extern int32_t mirrorcount;
extern int16_t floormirrors[FLOORMIRRORLIMIT];  // sectors with a mirror floor
extern int32_t floormirrorcount;

// Builds every effect list from the sector, wall and sprite tags of the loaded map, sets up the
// mirrors and the sprites of monsters, pods and creatures, and stops every animation. The values
// the effects move are registered for interpolation. Lists take no more than their limits.
void setupeffects();

// Clears the seen bits, then marks every sector reachable from `sector` through portals, with
// its walls and sprites, as seen and makes every tile they use resident.
void revealmap(int sector);

// One tick of the continuous effects, after the animations: triggers, the warp light, warps,
// scrolling walls, spinning sprites, pools, platforms, swinging doors, carousels and trains.
void runsectoreffects();

// The pitch of an effect's sound, base + (nextrandom() & mask): drawing it advances the
// world's random sequence, the same on every machine whether or not sound plays.
int32_t soundpitch(int32_t base, int32_t mask);
