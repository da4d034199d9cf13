// The actors' tick in its fixed order.
#include "game/actors/actors.h"
#include "game/actors/creatures.h"
#include "game/actors/monsters.h"
#include "game/actors/pickups.h"
#include "game/actors/timers.h"
#include "game/weapons/projectiles.h"

// Runs the actors' steps in order. Sleepers follow awake monsters, so one that wakes here first
// acts on the next run.
void runactors() {
    runawakemonsters();
    runcreatures();
    runprojectiles();
    runsleepingmonsters();
    runtimedeffects();
    runsparks();
    rundebris();
    runrespawns();
}
