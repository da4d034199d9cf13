// The sector effects that move geometry: platforms, swinging doors, carousels and trains.
#pragma once

#include <cstdint>

#include "game/player/players.h"

// Each runs one tick of its effect list; `order` holds the listed players (`playerorder`).
void runplatforms(const int16_t order[MAXPLAYERS], int count);
void runswingdoors(const int16_t order[MAXPLAYERS], int count);
void runcarousels();
void runtrains(const int16_t order[MAXPLAYERS], int count);

constexpr int32_t SWINGSTEPS = 12;         // angle steps of a swinging door per tick
constexpr int32_t DOORCLEARANCE = 128;     // half-size of the square a door keeps clear around a player
constexpr int32_t TRAINSTOPTIME = 720;     // clock units a train waits at a stop
