// Fuzzes "tables.dat": any bytes decoded as the table file, and read through the file layer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "world/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = [] {
        std::string path = "/tmp/fuzz-tablesfile-" + std::to_string(getpid());
        if (mkdir(path.c_str(), 0700) != 0 || chdir(path.c_str()) != 0) std::perror(path.c_str());
        return path;
    }();
    decodetablesfile(data, static_cast<int64_t>(size));
    FILE *file = std::fopen("tables.dat", "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    readtablesfile();
    return 0;
}
