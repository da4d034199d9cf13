// The actors' tick in its fixed order.
#include "game/actors/actors.h"
#include "game/actors/creatures.h"
#include "game/actors/monsters.h"
#include "game/actors/pickups.h"
#include "game/actors/timers.h"
#include "game/weapons/projectiles.h"
#include "world/spritegrid.h"

// The actors crowd the sectors; their collision asks the sprite grid, which is current only
// for this walk, so that sprites moved anywhere else before it are refiled first.
void runactors() {
    refreshspritegrid();
    runawakemonsters();
    runcreatures();
    runprojectiles();
    runsleepingmonsters();
    runtimedeffects();
    runsparks();
    rundebris();
    runrespawns();
    releasespritegrid();
}
