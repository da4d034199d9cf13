// A 64-bit hash of the world state that the world ticks read and write, whole and by part.
#pragma once

#include <cstdint>

// The parts the hash is made of; a mismatch between two runs names the first part that differs.
enum WorldPart {
    WORLDPART_CLOCKS,      // game clock, random seed
    WORLDPART_PLAYERS,     // the player list and every player record and move
    WORLDPART_SECTORS,     // sector records in use
    WORLDPART_WALLS,       // wall records in use
    WORLDPART_SPRITES,     // every sprite slot
    WORLDPART_SPRITELISTS, // the sector and status lists with their free lists
    WORLDPART_EFFECTS,     // the sector effect lists and the last use search
    WORLDPART_ANIMATIONS,  // running value animations
    WORLDPARTCOUNT
};

// The part's name as printed in a mismatch report ("players", "sprites", ...).
const char* worldpartname(int part);

// The hash of one part of the current world.
uint64_t worldparthash(int part);

// The hash of the whole current world: every part's hash, combined in part order.
uint64_t worldhash();
// The whole hash from every part's hash, for a caller that has them already.
uint64_t worldhashofparts(const uint64_t parts[WORLDPARTCOUNT]);

// A 32-bit reference to an animated world value that means the same in every build: sector s's
// ceiling (2s) or floor (2s + 1) height, or wall w's x (0x40000000 + 2w) or y (+ 1); 0xFFFFFFFF
// for a value that is neither.
uint32_t worldvaluereference(const int32_t* value);
// The world value a reference names, or null for 0xFFFFFFFF and anything else outside the tables.
int32_t* worldvaluefromreference(uint32_t reference);

// Registers the console command "worldhash", which prints the current hash.
void registerworldhashcommand();
