// Actors: the status lists that say what a sprite does, the tiles with a fixed meaning, and the
// once-per-tick run over them.
#pragma once

#include <cstdint>

// Status lists the game gives a meaning.
constexpr int16_t STATUS_INERT = 0;          // decorations, turrets, pods, pickups
constexpr int16_t STATUS_MONSTER = 1;        // awake monster
constexpr int16_t STATUS_SLEEPER = 2;        // sleeping monster
constexpr int16_t STATUS_PUFF = 3;           // rising puff of a shot
constexpr int16_t STATUS_SPLASH = 4;         // splash animation
constexpr int16_t STATUS_FLASH = 5;          // flash of an explosion or a kill
constexpr int16_t STATUS_PROJECTILE = 6;
constexpr int16_t STATUS_SPARK = 7;
constexpr int16_t STATUS_DEBRIS = 9;
constexpr int16_t STATUS_CREATURE = 10;      // grows, breeds and mutates
constexpr int16_t STATUS_TAKENPICKUP = 11;   // hidden until its countdown runs out
constexpr int16_t STATUS_DROPPEDITEM = 12;   // a pickup that is gone once taken

// Tiles with a fixed meaning.
constexpr int16_t HEALTHSMALLTILE = 76;
constexpr int16_t HEALTHLARGETILE = 77;
constexpr int16_t HEALTHHEARTTILE = 78;  // also what a dead monster leaves
constexpr int16_t HEALTHMEDIUMTILE = 79;
constexpr int16_t DEBRISTILE = 83;
constexpr int16_t SMALLSHOTTILE = 98;    // monsters, creatures and weapon 1
constexpr int16_t GRENADETILE = 100;     // weapon 2
constexpr int16_t AMMOBTILE = 101;
constexpr int16_t FLASHTILE = 105;       // sparks, flashes and puffs
constexpr int16_t SPLASHTILE = 106;      // 106 .. 109 as it plays
constexpr int16_t MONSTERTILE = 110;
constexpr int16_t PODTILE = 114;
constexpr int16_t CREATURETILE = 115;
constexpr int16_t FLIGHTTILE = 148;
constexpr int16_t BUMPERTILE = 162;      // projectiles bounce off it
constexpr int16_t SEEKERTILE = 167;      // weapon 4
constexpr int16_t AMMOGTILE = 168;
constexpr int16_t LARGESHOTTILE = 169;   // weapon 3
constexpr int16_t AMMOMTILE = 171;

constexpr int16_t SPRITE_TARGETTAG = 5;  // `primarytag` of a target sprite
constexpr int16_t PODHEALTH = 96;        // a pod's `primarytag`, the genes of the creature in it

// One world tick of everything that acts by itself, in a fixed order: awake monsters,
// creatures, projectiles, sleeping monsters, puffs, splashes and flashes, sparks, debris and
// pickups coming back.
void runactors();
