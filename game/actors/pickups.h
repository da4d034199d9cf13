// Pickups: what taking each kind gives, and taken ones coming back.
#pragma once

#include <cstdint>

constexpr int32_t PICKUPREACH = 512;   // |dx| + |dy| below this touches a pickup
constexpr int32_t PICKUPHEIGHT = 41;   // and its height within this (in 256ths)

// Player p takes every shown pickup of `sector` within reach of his position and eye height.
void checkpickups(int p, int sector);

// The same for whatever stands at (x, y, z), collecting for player p (a seeker's owner).
void collectpickups(int p, int sector, int32_t x, int32_t y, int32_t z);

// Every tick the countdown of each taken pickup runs down by 3; when it is over the pickup
// shows again ("warp.wav") in status 0.
void runrespawns();

// checkpickups for player p in his own sector and in every sector next to it through a portal.
void checkpickupsaround(int p);
