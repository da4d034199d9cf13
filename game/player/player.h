// One player's world tick: walking, turning, looking, jumping, crouching, flying, falling,
// the pool, dying and respawning.
#pragma once

#include <cstdint>

struct PlayerRec;
struct MoveRec;

constexpr int32_t PLAYERRADIUS = 128;     // half-size of the player's square against walls
constexpr int32_t PLAYERHEADROOM = 1024;  // clearance kept above the eye
constexpr int32_t PLAYERFOOTROOM = 1024;  // and below it
constexpr uint32_t MOVECLIPMASK = 0x00010001;  // blocking walls and blocking sprites
constexpr int32_t PLAYERMAXHEALTH = 999;
constexpr int16_t DEADPLAYERTILE = 113;
constexpr int32_t RESPAWNHEALTH = -159;   // a dead player's health below this respawns him
constexpr int RESPAWNSPARKS = 16;
constexpr int SPARKSTATUS = 7;
constexpr int16_t SPARKTILE = 105;

// Whether player p has a sprite of his own (the number comes from saved games too).
bool hasplayersprite(int p);

// The velocity (1/16384 units) that tickmove[p] walks player p by: forward and sideways at
// 3 (6 running) per unit of the move, doubled while he flies.
void walkingvector(int p, int32_t &dx, int32_t &dy);

// The movement of one tick (walking, push-out, turning, looking, rising, sinking, falling) of a
// player in `state` moving by m, as a prediction: nothing else in the world changes, no sound
// plays and the world's random sequence is not drawn from. The caller makes the player's own
// sprite non-blocking meanwhile.
void predictplayermove(PlayerRec &state, const MoveRec &m);

// Applies tickmove[p] to player p for one world tick.
void processplayer(int p);

// Changes a living player's health by delta (at most PLAYERMAXHEALTH); below 1 he dies:
// health -1 and the sprite shows the dead player. True when the player is dead afterwards.
bool adjusthealth(int p, int32_t delta);

// A random untagged sector with room to stand, not open to the sky below, wide enough and
// with its wall average inside it and clear of its walls: (x, y, sector) become that point.
// After 257 failed attempts, or on a map without any such sector, they stay unchanged.
void findrespawnspot(int32_t &x, int32_t &y, int16_t &sector);

// Brings a dead player back at a respawn spot with full health and no ammunition, in a burst
// of sparks.
void respawnplayer(int p);
