// The player list and the per-player records.
#pragma once

#include <cstdint>

#include "net/playerlist.h"

// Everything the game keeps about one player slot.
struct PlayerRec {
    int32_t x, y;
    int32_t z;  // eye height; the player's sprite stands PLAYEREYEHEIGHT lower
    int16_t angle;
    int16_t sector;
    int16_t previoussector;  // sector at the start of the tick
    int32_t horizon;         // 0..200, 100 looks level
    int32_t verticalvelocity;
    int32_t mapzoom;  // overhead map zoom, 48..4096
    int16_t sprite;   // -1 when none
    int16_t deaths;
    int32_t health;  // -1 on death, then counting down while dead
    int16_t ammob, ammom, ammog;  // ammunition of weapons 2, 3 and 4
    int32_t flightend;            // gameclock until which the player flies
    uint16_t previousbuttons;     // buttons of the last tick, for edge detection
    uint8_t viewmode;             // 1, 2 or 3
    uint8_t moving;               // 1 when the last tick had forward or strafe
    int32_t lastfire;             // gameclock of the last shot of weapon 0
    int16_t drinkwall;            // fountain wall being drunk from, -1 when none
    int16_t drinktimer;
    int16_t pooltimer;  // counts only while not negative
    int16_t reserved1, reserved2;
    int32_t reserved3, reserved4;
    // Values at the start of the tick, for drawing between ticks.
    int32_t previousx, previousy, previousz;
    int16_t previousangle;
    int32_t previoushorizon;
    int32_t previousmapzoom;
};

constexpr int32_t PLAYEREYEHEIGHT = 8192;  // from the player's sprite up to the eye
constexpr int PLAYERSTATUS = 8;            // status list of the players' sprites
constexpr int PLAYERTILE = 120;            // picture of a player's sprite
constexpr int32_t PLAYERSTARTHEALTH = 100;
constexpr int32_t PLAYERSTARTMAPZOOM = 768;
constexpr int32_t LEVELHORIZON = 100;      // the horizon of a level look

extern PlayerRec players[MAXPLAYERS];  // indexed by player number
extern int16_t viewedplayer;           // whose view and status bar are drawn

// The player part of starting a level: every slot gets player 0's start position, angle and
// sector, full health, no sprite and no ammunition; every previous value equals the current one;
// the moves, queues, the interpolation registry and the message are cleared.
void resetplayersforlevel();

// Gives player p a sprite in its sector when it has none (status PLAYERSTATUS, coloured by
// palette p) and builds the player's colour lookup p.
void spawnplayer(int p);

// Copies the player's position, height, angle, horizon and map zoom to the previous values.
void rememberplayerposition(PlayerRec &player);

// Remembers the position of each listed player.
void rememberplayerpositions();

// Sets each listed player's previous sector to the current one.
void rememberplayersectors();
