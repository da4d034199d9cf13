// Save loader fuzz target: any bytes as "save0000.gam" go through the whole load: the packed
// rows, the check, the checks of every count and reference, and a save that is accepted replaces
// the game and must then run world ticks without a fault. Rows read whole whose check disagrees
// still go through the content checks, so that mutated contents reach them.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/scratchdirectory.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/save/savefile.h"
#include "resources/cache.h"
#include "resources/groupfiles.h"
#include "world/palette.h"
#include "world/tables.h"

namespace {

constexpr int32_t FUZZCACHEBYTES = 1 << 20;
constexpr int FUZZSHADES = 32;  // the shade count of the seeds' game
constexpr int TICKSAFTERLOAD = 4;
alignas(16) uint8_t cacheblock[FUZZCACHEBYTES];
uint8_t shadetable[FUZZSHADES * 256];

bool startonce() {
    initcache(cacheblock, FUZZCACHEBYTES);
    buildsqrttables();
    shadecount = FUZZSHADES;
    lookuptables[0] = shadetable;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("savefile");
    static const bool started = startonce();
    (void)started;
    static SaveImage image;
    const InDirectory inside(directory);
    if (!writeinput(SAVEFILENAME, data, size)) return 0;
    if (readsavefile() != 0) {
        const int handle = openresource(SAVEFILENAME, 0);
        if (handle < 0) return 0;
        const char *reason = readsaveimage(handle, image);
        closeresource(handle);
        if (reason != nullptr && reason != SAVECHECKMISMATCH) return 0;
        if (checksaveimage(image) != nullptr) return 0;
        loadsaveimage(image);
    }
    for (int t = 0; t < TICKSAFTERLOAD; ++t) {
        queueplayermoves();
        runtick();
    }
    return 0;
}
