// Explosions of grenades and large projectiles.
#pragma once

constexpr int EXPLOSIONSPARKS = 12;

// The projectile goes off: a flash and twelve sparks; every player, monster and creature in
// range that it sees is hurt, killed or blown up, and the local player is pushed away; then
// "blowup.wav" and the projectile is gone.
void explode(int q);
