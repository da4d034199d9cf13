// Shared set-up for the movement tests: the math tables and small maps for collision.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/fixturemaps.h"

// Sine and arctangent tables as "tables.dat" defines them, and the square-root tables.
void fillmovementtables();

// Builds the plan and loads it into the world; aborts on a refusal (fixtures are fixed designs).
void loadplan(const MapPlan& plan);

// Room 0 is 0..2048 square; room 1 east of it, 2048..4096 × 0..2048, joined along x = 2048
// over the whole edge, with its floor `rise` higher (smaller z) and its ceiling at `ceilingz`.
MapPlan steprooms(int32_t rise, int32_t ceilingz, bool skyceiling);

// A sector's wall along the edge between (x1, y1) and (x2, y2), either way round, or -1.
int findwall(int sector, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Writes the built plan as a map file in a fresh directory under the test output and returns
// its path, for loading the way the game does.
std::string writeplanfile(const MapPlan& plan, const char* name);
