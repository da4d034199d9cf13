// Monsters: awake ones hunt the nearest player, sleeping ones wake for a player they see.
#pragma once

#include <cstdint>

constexpr int32_t MONSTERDROP = 12288;  // a monster does not step down further than this

// Every awake monster's tick: it picks the nearest player, now and then fires at him with a
// lead chosen by its aim cycle or falls asleep when he is out of sight, walks on, and turns
// toward its wander goal when blocked or at random.
void runawakemonsters();

// Every 16th tick (staggered by sprite number) a sleeping monster wakes for the first player
// in front of it that it sees.
void runsleepingmonsters();

// The monster dies into a health pickup that is gone once taken: lowered by half its height to
// the floor, no longer blocking, in status 12.
void killmonster(int sprite);

// A shot struck the monster: it loses `damage`; at 0 or below it dies ("mondie.wav") with a
// flash 8192 above (x, y, z); otherwise it cries out ("hurt.wav") and shows its wounds at 25
// health or less. Shots only wound a monster that has health left; the callers check.
void woundmonster(int sprite, int32_t damage, int32_t x, int32_t y, int32_t z);
