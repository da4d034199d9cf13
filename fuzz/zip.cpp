// Fuzzes zip archives: any bytes as an archive, then every indexed entry opened through the file
// layer, read in pieces, sought around and read again.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/zipindex.h"
#include "resources/groupfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = "/tmp/fuzz-zip-" + std::to_string(getpid()) + ".zip";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (addgroupfile(path.c_str()) == 0) {
        std::vector<std::string> names;
        for (int32_t record = ziplastrecord; record >= 0 && names.size() < 16; record = ziprecordat(record).previous)
            names.push_back(ziprecordname(record));
        std::vector<int> handles;
        for (const std::string &name : names) handles.push_back(openresource(name.c_str(), 2));
        uint8_t buffer[300];
        for (int round = 0; round < 4; round++) {
            for (size_t i = 0; i < handles.size(); i++) {
                const int handle = handles[i];
                if (handle < 0) continue;
                const int32_t length = resourcelength(handle);
                const int32_t got = readresource(handle, buffer, 1 + static_cast<int32_t>((i * 37 + round * 101) % 300));
                if (got < 0 || got > 300 || tellresource(handle) > length) __builtin_trap();
                if (round == 2) seekresource(handle, -40000, 1);
                if (round == 3 && seekresource(handle, 5, 2) != length) __builtin_trap();
            }
        }
        for (int handle : handles) closeresource(handle);
    }
    // Bytes that are no zip register as a group file, whose entries the next input could open.
    closegroupfiles();
    closeziparchives();
    unlink(path.c_str());
    return 0;
}
