// Loading voxel model files into voxel slots.
#include "world/voxels.h"

#include "resources/cache.h"
#include "resources/groupfiles.h"
#include "world/byteformat.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Loads voxel files into slots whose levels live in the shared tile cache. loadvoxel first has
// readvoxellevels read and check the whole file into temporary vectors, and only then releases the
// slot's old blocks and copies the new levels in. Because loadpics replaces the cache and clears
// these pointers, it has to come before any loadvoxel.
uint8_t* voxellevels[VOXELMODELLIMIT][VOXELLEVELLIMIT];
int32_t voxellevelbytes[VOXELMODELLIMIT][VOXELLEVELLIMIT];
uint8_t voxellocks[VOXELMODELLIMIT][VOXELLEVELLIMIT];
int32_t tilevoxel[TILELIMIT];
int32_t voxelcount;

void resetvoxels() {
    // Pointers are only forgotten here; no cache block is released.
    std::memset(voxellevels, 0, sizeof voxellevels);
    std::memset(voxellevelbytes, 0, sizeof voxellevelbytes);
    std::memset(voxellocks, VOXELLOCK, sizeof voxellocks);
    for (int32_t& voxel : tilevoxel) voxel = -1;
}

// Reads and checks every level of an open voxel file; false when one is damaged.
static bool readvoxellevels(int handle, std::vector<std::vector<uint8_t>>& levels) {
    const int32_t length = resourcelength(handle);
    // Levels end where the palette begins. A 10768-byte file has 10000 usable bytes, so levels of
    // 5996 and 3996 bytes, each with its 4-byte count, end the loop.
    const int64_t usable = static_cast<int64_t>(length) - VOXELPALETTEBYTES;
    int64_t consumed = 0;
    while (levels.size() < VOXELLEVELLIMIT) {
        uint8_t countbytes[4];
        if (readresource(handle, countbytes, 4) != 4) return false;
        const int32_t count = readle32(countbytes);
        // Checked before the vector is sized, so a damaged count cannot request more memory than
        // the file has bytes left.
        if (count < 0 || count > length - tellresource(handle)) return false;
        std::vector<uint8_t>& level = levels.emplace_back(static_cast<size_t>(count));
        if (readresource(handle, level.data(), count) != count) return false;
        if (!checkvoxellevel(level.data(), count)) return false;
        consumed += static_cast<int64_t>(count) + 4;
        if (consumed >= usable) break;
    }
    return true;
}

int loadvoxel(int slot, const char* name) {
    if (slot < 0 || slot >= VOXELMODELLIMIT) return -1;
    const int handle = openresource(name, 0);
    if (handle < 0) return -1;
    std::vector<std::vector<uint8_t>> levels;
    const bool sound = readvoxellevels(handle, levels);
    closeresource(handle);
    if (!sound) {
        std::printf("loadvoxel(): Damaged voxel file %s\n", name);
        return -1;
    }
    // All five entries are cleared, because the new file may hold fewer levels than the old one.
    for (int i = 0; i < VOXELLEVELLIMIT; i++) {
        if (voxellevels[slot][i] != nullptr) releasecache(voxellevels[slot][i]);
        voxellevels[slot][i] = nullptr;
        voxellevelbytes[slot][i] = 0;
    }
    for (size_t i = 0; i < levels.size(); i++) {
        const auto count = static_cast<int32_t>(levels[i].size());
        voxellocks[slot][i] = VOXELLOCK;
        allocache(&voxellevels[slot][i], count, &voxellocks[slot][i]);
        std::memcpy(voxellevels[slot][i], levels[i].data(), static_cast<size_t>(count));
        voxellevelbytes[slot][i] = count;
    }
    return 0;
}
