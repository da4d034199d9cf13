// The sector list shared by the collision and line queries.
#include "geometry/clipsectors.h"

// Keeps one list shared by all callers: startclipsectors discards the previous query's entries by
// resetting the count, and addclipsector scans those in use before it appends.
int16_t clipsectors[CLIPSECTORLIMIT];
int clipsectorcount = 0;

void startclipsectors(int sector) {
    clipsectors[0] = static_cast<int16_t>(sector);
    clipsectorcount = 1;
}

bool inclipsectors(int sector) {
    for (int i = 0; i < clipsectorcount; i++) {
        if (clipsectors[i] == sector) return true;
    }
    return false;
}

void addclipsector(int sector) {
    if (clipsectorcount >= CLIPSECTORLIMIT || inclipsectors(sector)) return;
    clipsectors[clipsectorcount++] = static_cast<int16_t>(sector);
}
