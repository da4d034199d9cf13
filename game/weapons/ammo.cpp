// The ammunition counters.
#include "game/weapons/ammo.h"

#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "game/player/players.h"
#include "game/screen/statusbar.h"
#include "sound/playsound.h"

// Picks one counter out of the player's record and returns it by reference, so changeammo can
// clamp the sum and store it in place; p is not checked here, so the caller must pass a valid
// index.
int16_t &ammunition(int p, AmmoKind kind) {
    PlayerRec &player = players[p];
    if (kind == AMMO_B) return player.ammob;
    if (kind == AMMO_M) return player.ammom;
    return player.ammog;
}

void changeammo(int p, AmmoKind kind, int32_t delta) {
    if (p < 0 || p >= MAXPLAYERS) return;
    int16_t &counter = ammunition(p, kind);
    int32_t value = counter + delta;
    if (value > AMMOLIMIT) value = AMMOLIMIT;
    // Spending the last round counts too: 1 - 1 gives 0, so the sound plays as the counter runs
    // out.
    if (value < 1) {
        value = 0;
        playsound("doh.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);
    }
    counter = static_cast<int16_t>(value);
    drawammofield(p, kind);
}
