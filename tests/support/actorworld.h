// Shared set-up for the actor and weapon tests: levels built in code and started the way the
// game starts them, with the tile sizes of the default art for the tiles actors use.
#pragma once

#include <cstdint>
#include <vector>

#include "game/player/moves.h"
#include "tests/support/movementworld.h"
#include "world/records.h"

// A sprite for a plan: upright, scale 64, in `sector` at (x, y, z) with `tile` and `status`.
SpriteRec plansprite(int sector, int32_t x, int32_t y, int32_t z, int16_t tile, int16_t status = 0);

// A square room from (0, 0) to (side, side) with walls of `wall`, floor FIXTUREFLOOR and a
// ceiling at `ceilingz`, the start at (x, y) facing `angle`.
MapPlan openroom(int32_t side, int32_t ceilingz, int32_t x, int32_t y, int16_t angle, const WallSurface &wall);

// The world of the actor tests: movement tables, tile sizes and a clean player state. Starting
// a plan loads it as a level with player 0 alone in the list and spawned, at rest and with no
// buttons held at the last tick.
class ActorWorld {
public:
    ActorWorld();
    ~ActorWorld();
    void start(const MapPlan &plan);
    // One world tick with player 0's move.
    static void tick(MoveRec move = {});
    // The sprites of a status list, head first.
    static std::vector<int> liststatus(int status);

private:
    std::vector<int16_t> savedwidths, savedheights;
};
