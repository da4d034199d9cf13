// Walking wall loops and moving the points walls share.
#pragma once

#include <cstdint>

// The wall of the same loop whose `nextpoint` is `wall`. Follows the loop when the wall
// before is not it; a loop that never comes back within WALLLIMIT steps gives `wall`.
int previouswall(int wall);

// Moves the first point of `wall` to (x, y) together with the first point of every wall that
// meets there: forward through `otherwall` and `nextpoint` around the point, and, when that
// walk reaches a solid wall, backward from `wall` as well. At most WALLLIMIT walls move.
void dragwallpoint(int wall, int32_t x, int32_t y);
