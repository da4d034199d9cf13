// Creatures: they grow to full size, then breed, mutate, fire and wander, and may blow up.
#pragma once

#include <cstdint>

constexpr uint8_t CREATUREBIRTHSIZE = 38;  // a new creature's scale; below it nothing happens
constexpr uint8_t CREATUREFULLSIZE = 64;   // it grows by 1 a tick up to this

// Genes (a creature's `primarytag`) bits.
constexpr int16_t GENE_SPEEDMASK = 0x03;   // walking speed (value + 2) x 256
constexpr int16_t GENE_BACKWARD = 0x04;    // walks backward
constexpr int16_t GENE_VOLATILE = 0x08;    // may blow up whenever it is blocked
constexpr int16_t GENE_RESTLESS = 0x10;    // changes direction at every step
constexpr int16_t GENE_BREEDS = 0x20;
constexpr int16_t GENE_BLIND = 0x40;       // now and then breeds without seeing anyone
constexpr int16_t GENE_CALM = 0x80;        // fires less often

// Every creature's tick: growth, and at full size every 16th tick (staggered by sprite number)
// breeding, mutation, firing, walking and turning.
void runcreatures();

// The creature blows up into debris ("blowup.wav"): tile 83, random velocities, status 9,
// its genes left as the debris's timer.
void blowupcreature(int sprite);
