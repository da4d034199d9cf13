// Marking a hit target wall.
#include "game/weapons/walltargets.h"

#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/tiles.h"

// A marked tile of zero width or height leaves the wall's picture as it was, while the sound plays
// either way.
void markwalltarget(int wall) {
    if (tilewidth[MARKEDTARGETTILE] > 0 && tileheight[MARKEDTARGETTILE] > 0) walls[wall].tile = MARKEDTARGETTILE;
    playsound("hello.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);
}
