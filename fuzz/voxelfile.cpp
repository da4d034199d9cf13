// Fuzzes voxel files: any bytes checked as one level, and loaded as a file by loadvoxel; every
// slab of every loaded level is then walked as drawing walks it.

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/scratchdirectory.h"
#include "world/tiles.h"
#include "world/voxels.h"

namespace {

uint32_t walklevel(const uint8_t *level, int32_t length) {
    const VoxelLevelHeader header = readvoxelheader(level);
    uint32_t sum = 0;
    for (int x = 0; x < header.xsize; x++) {
        const int64_t group = voxelgroupstart(level, x);
        for (int y = 0; y < header.ysize; y++) {
            const int64_t end = group + voxelcolumnstart(level, header, x, y + 1);
            for (int64_t slab = group + voxelcolumnstart(level, header, x, y); slab < end;
                 slab += 3 + level[slab + 1]) {
                if (slab + 3 + level[slab + 1] > length) __builtin_trap();
                for (int i = 0; i < level[slab + 1]; i++) sum += level[slab + 3 + i];
            }
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("voxelfile");
    const InDirectory inside(directory);
    static const bool cacheready = [] {
        resetvoxels();
        return loadpics("tiles000.art", 4 << 20) == 0;  // no art there: a cache for the levels
    }();
    if (!cacheready) return 0;
    if (checkvoxellevel(data, static_cast<int64_t>(size))) walklevel(data, static_cast<int32_t>(size));
    if (!writeinput("model.dmq", data, size)) return 0;
    if (loadvoxel(0, "model.dmq") == 0)
        for (int i = 0; i < VOXELLEVELLIMIT; i++)
            if (voxellevels[0][i] != nullptr) walklevel(voxellevels[0][i], voxellevelbytes[0][i]);
    return 0;
}
