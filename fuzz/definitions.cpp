// Fuzzes the definitions language: any bytes as "main.def", which may include itself or "other.def".
#include <cstdint>

#include "definitions/deffile.h"
#include "fuzz/support/scratchdirectory.h"
#include "render/polygon/replacements.h"
#include "world/tiles.h"
#include "world/voxels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("definitions");
    static const bool ready = loadpics("tiles000.art", 1048576) == 0;  // no art: an empty cache for voxels
    if (!ready) return 0;
    InDirectory inside(directory);
    if (!writeinput("main.def", data, size) || !writeinput("other.def", data, size / 2)) return 0;
    resetvoxels();
    voxelcount = 0;
    currentvoxel = -1;
    loaddeffile("main.def");
    if (includedepth != 0) __builtin_trap();
    resetreplacements();
    return 0;
}
