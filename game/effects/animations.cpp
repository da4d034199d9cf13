// Value animations toward goals.
#include "game/effects/animations.h"

#include <algorithm>

#include "game/interpolation.h"

// Keeps the running animations packed at the front of a table, at most one per value. A finished
// entry is replaced by the last one, so a slot number may name another animation after
// runanimations.
AnimationRec animations[ANIMATIONLIMIT];
int32_t animationcount = 0;

int findanimation(const int32_t *value) {
    for (int32_t i = 0; i < animationcount; i++)
        if (animations[i].value == value) return i;
    return -1;
}

int startanimation(int32_t *value, int32_t goal, int32_t velocity, int32_t acceleration) {
    int slot = findanimation(value);
    if (slot < 0) {
        if (animationcount >= ANIMATIONLIMIT) return -1;
        slot = animationcount++;
    }
    animations[slot] = {value, goal, velocity, acceleration};
    registerinterpolation(value);
    return slot;
}

void runanimations() {
    // Going downwards, the entry moved into a freed slot has already had its step this tick.
    for (int32_t i = animationcount - 1; i >= 0; i--) {
        AnimationRec &entry = animations[i];
        int32_t v = *entry.value;
        // From 100 towards 110 at velocity 4, the step of 12 is cut to end on 110.
        if (v < entry.goal) v = std::min(entry.goal, v + 3 * entry.velocity);
        else v = std::max(entry.goal, v - 3 * entry.velocity);
        *entry.value = v;
        entry.velocity += entry.acceleration;
        if (v != entry.goal) continue;
        removeinterpolation(entry.value);
        animations[i] = animations[--animationcount];
    }
}
