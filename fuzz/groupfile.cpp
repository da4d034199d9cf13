// Fuzzes group file registration and reading: any bytes as a group file, then every entry named
// in its directory opened, read in pieces and sought around.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "pictures/zipindex.h"
#include "resources/groupfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = "/tmp/fuzz-groupfile-" + std::to_string(getpid()) + ".grp";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (addgroupfile(path.c_str()) >= 0) {
        // Names come from the directory as the input spells it; a refused file registered nothing.
        for (size_t record = 16; record + 16 <= size && record < 16 + 16 * 32; record += 16) {
            char name[GROUPNAMELENGTH + 1] = {};
            std::memcpy(name, data + record, GROUPNAMELENGTH);
            const int handle = openresource(name, record % 32 == 0 ? 2 : 1);
            if (handle < 0) continue;
            const int32_t length = resourcelength(handle);
            uint8_t buffer[257];
            int32_t total = 0;
            for (int32_t got; (got = readresource(handle, buffer, 1 + static_cast<int32_t>(record % 256))) > 0;)
                total += got;
            // Stored data always reads to its length; a damaged deflate stream may end before it.
            if (total > length) __builtin_trap();
            seekresource(handle, -static_cast<int32_t>(record), 2);
            if (readresource(handle, buffer, sizeof buffer) > static_cast<int32_t>(sizeof buffer)) __builtin_trap();
            seekresource(handle, length + 5, 0);
            if (readresource(handle, buffer, sizeof buffer) != 0) __builtin_trap();
            closeresource(handle);
        }
    }
    // A zip archive stays registered apart from the group files; the next input reuses the path.
    closegroupfiles();
    closeziparchives();
    unlink(path.c_str());
    return 0;
}
