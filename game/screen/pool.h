// The pool surface's ripples and the tables they are drawn from.
#pragma once

#include <cstdint>

// The offset lists of each ripple radius and the ripple strengths; no ripples yet.
void buildgametables();
// One frame of the pool surface on the 128 x 128 pixels of tile 34 (colours 192..223).
void animatepool(uint8_t* pixels);
