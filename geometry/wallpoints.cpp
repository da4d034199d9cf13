// Walking wall loops backwards and dragging a point shared by several walls.
#include "geometry/wallpoints.h"

#include "world/records.h"

int previouswall(int wall) {
    if (wall > 0 && walls[wall - 1].nextpoint == wall) return wall - 1;
    int current = wall;
    for (int steps = 0; steps < WALLLIMIT; steps++) {
        const int next = walls[current].nextpoint;
        if (next == wall) return current;
        current = next;
    }
    return wall;
}

void dragwallpoint(int wall, int32_t x, int32_t y) {
    walls[wall].x = x;
    walls[wall].y = y;
    // One budget for both walks keeps a damaged ring of portals from looping forever.
    int steps = 0;
    bool reachedsolid = false;
    for (int from = wall;;) {
        const int other = walls[from].otherwall;
        if (other < 0) {
            reachedsolid = true;
            break;
        }
        const int shared = walls[other].nextpoint;
        walls[shared].x = x;
        walls[shared].y = y;
        if (shared == wall || ++steps >= WALLLIMIT) break;
        from = shared;
    }
    if (!reachedsolid) return;
    for (int at = wall;;) {
        const int other = walls[previouswall(at)].otherwall;
        if (other < 0) break;
        at = other;
        walls[at].x = x;
        walls[at].y = y;
        if (at == wall || ++steps >= WALLLIMIT) break;
    }
}
