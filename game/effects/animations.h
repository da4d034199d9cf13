// Value animations: world heights and wall coordinates moving toward goals, one step per tick.
#pragma once

#include <cstdint>

constexpr int ANIMATIONLIMIT = 512;  // values animated at once

// One animated world value (a sector's ceiling or floor height, a wall point's x or y).
struct AnimationRec {
    int32_t *value;
    int32_t goal;
    int32_t velocity;
    int32_t acceleration;
};

extern AnimationRec animations[ANIMATIONLIMIT];  // running animations: 0 .. animationcount - 1
extern int32_t animationcount;

// The entry animating the value, or -1.
int findanimation(const int32_t *value);

// Animates the value toward `goal`; an animation already running on it takes the new goal,
// velocity and acceleration. The value is registered for interpolation. Returns the slot,
// or -1 when ANIMATIONLIMIT animations run.
int startanimation(int32_t *value, int32_t goal, int32_t velocity, int32_t acceleration);

// One tick of every animation, last to first: the value steps 3 × velocity toward its goal,
// never past it, and the velocity grows by the acceleration. An animation that reached its goal
// ends and its value leaves the interpolation registry.
void runanimations();
