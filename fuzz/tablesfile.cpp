// Fuzzes "tables.dat": any bytes decoded as the table file, and read through the file layer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "world/tables.h"

namespace {

// The loaders look names up in the working directory, while the fuzzer's own paths are relative
// to the directory it started in: the scratch directory is entered only around each run.
struct InDirectory {
    explicit InDirectory(const std::string &path) {
        if (getcwd(previous, sizeof previous) == nullptr) previous[0] = 0;
        if (chdir(path.c_str()) != 0) std::perror(path.c_str());
    }
    ~InDirectory() {
        if (previous[0] != 0 && chdir(previous) != 0) std::perror(previous);
    }
    char previous[4096];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = [] {
        std::string path = "/tmp/fuzz-tablesfile-" + std::to_string(getpid());
        if (mkdir(path.c_str(), 0700) != 0) std::perror(path.c_str());
        return path;
    }();
    const InDirectory inside(directory);
    decodetablesfile(data, static_cast<int64_t>(size));
    FILE *file = std::fopen("tables.dat", "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    readtablesfile();
    return 0;
}
