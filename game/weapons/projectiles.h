// Projectiles in flight (status 6): every 2nd tick, staggered by sprite number.
#pragma once

#include <cstdint>

constexpr int32_t PROJECTILESTEP = 12288;     // horizontal move per unit of velocity, 1/16384 units
constexpr int32_t GRENADEGRAVITY = 384;
constexpr int32_t GRENADESTOPSPEED = 512;    // velx^2 + vely^2 below this: the grenade goes off
constexpr int32_t GRENADEWOBBLESPEED = 4096;  // below this it wobbles and swells as it slows

// Moves every projectile of tiles 98, 100, 167 and 169 whose turn it is: seekers collect
// pickups and steer, grenades roll, fall, bounce, slow and go off; then bounces and impacts.
void runprojectiles();

// The projectile bounces off what the move reported: a floor or ceiling (0x4000 + sector), a
// wall of tag 8 or a bumper sprite (tile 162). True when it bounced, and its owner is then
// none, so that it may come back at its shooter.
bool bounceprojectile(int q, int32_t result, int32_t speedsquared);

// What the projectile does to what it struck (any nonzero result that is no bounce); it is
// gone afterwards, or has turned into something else.
void strikewithprojectile(int q, int32_t result);
