// Small maps built with the map builder for tests: one room, two rooms, a slope, a sky, a door.
#pragma once

#include "tools/builder/mapbuilder.h"

// Heights shared by the fixtures (z grows downward; the eye stands 8192 above the floor).
constexpr int32_t FIXTUREFLOOR = 0;
constexpr int32_t FIXTURECEILING = -16384;
constexpr int32_t FIXTUREEYE = FIXTUREFLOOR - 8192;
constexpr int32_t FIXTUREROOM = 2048;  // side of the square rooms

// One square room 0..2048 on both axes, four solid walls, a start at its centre facing +x,
// and one upright sprite (tile 76) at (1536, 1024).
MapPlan fixtureoneroomplan();
BuiltMap fixtureoneroom();

// Room 0 as above; room 1 from x 2048 to 4096 and y 512 to 1536 with a higher ceiling and a
// floor 512 lower, joined through the portal x = 2048, y 512..1536 (room 0's east wall is
// split there into three walls).
BuiltMap fixturetworooms();

// One room 0..4096 × 0..2048 whose floor rises away from its first wall (y = 0): slope
// -1024, so the floor is 8192 higher at y = 2048.
constexpr int16_t FIXTURESLOPE = -1024;
BuiltMap fixtureslope();

// A courtyard 0..4096 square open to the two-panel sky (ceiling tile 89 with the sky flag),
// and an indoor room (sector 1) north of it, x 1024..3072, y -2048..0, joined along y = 0.
BuiltMap fixturesky();

// Room 0, a closed door sector 1 (tag 6, ceiling at its floor) x 2048..2176, y 768..1280,
// and room 2 x 2176..4224, y 0..2048.
BuiltMap fixturedoor();

// Replaces the world with the built map through the engine's map loader; 0 or -1.
int loadfixture(const BuiltMap& map, MapStart& start);
