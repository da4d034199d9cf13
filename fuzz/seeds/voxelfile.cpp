// Writes the seed corpus of the voxel file fuzzer: a two-level model, a bare level and a file
// whose level count runs past its end.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/seedfile.h"
#include "world/byteformat.h"
#include "world/voxelformat.h"

namespace {

VoxelModelLevel model(int size) {
    VoxelModelLevel level{{size, size, size, size * 128, size * 128, size * 256},
                          std::vector<std::vector<VoxelSlab>>(static_cast<size_t>(size * size))};
    for (int i = 0; i < size * size; i++)
        if (i % 3 != 1) level.columns[static_cast<size_t>(i)] = {{static_cast<uint8_t>(i % size), 63, {1, 2, 3}}};
    return level;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::vector<uint8_t> fine = encodevoxellevel(model(4));
    const std::vector<uint8_t> coarse = encodevoxellevel(model(2));
    const std::vector<uint8_t> palette(VOXELPALETTEBYTES, 9);
    const std::vector<std::vector<uint8_t>> levels = {fine, coarse};
    writeseed(argv[1], "two-levels", encodevoxelfile(levels, palette.data()));
    writeseed(argv[1], "bare-level", fine);
    std::vector<uint8_t> overlong = encodevoxelfile(levels, palette.data());
    writele32(overlong.data(), 100000);
    writeseed(argv[1], "overlong", overlong);
    return 0;
}
