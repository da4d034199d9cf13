// Permanent 2D tile ring.
#include "render/classic/permanenttiles.h"

// Keeps waiting 2D tiles in a ring, added at the tail, with one slot left free to tell full from
// empty.
PermanentTileRec permanenttiles[PERMANENTTILELIMIT];
int32_t permanenthead, permanenttail;

int32_t permanenttilecount() {
    // Adding the size keeps a wrapped difference positive: head 510 and tail 3 give 5.
    return (permanenttail - permanenthead + PERMANENTTILELIMIT) % PERMANENTTILELIMIT;
}

int queuepermanenttile(const PermanentTileRec& entry) {
    const int32_t next = (permanenttail + 1) % PERMANENTTILELIMIT;
    if (next == permanenthead) return -1;
    permanenttiles[permanenttail] = entry;
    permanenttail = next;
    return 0;
}

void clearpermanenttiles() { permanenthead = permanenttail = 0; }
