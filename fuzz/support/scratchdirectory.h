// A private working directory for fuzz targets whose loaders look files up by name.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Creates /tmp/fuzz-<name>-<pid> once and returns its path.
inline std::string scratchdirectory(const char *name) {
    std::string path = std::string("/tmp/fuzz-") + name + "-" + std::to_string(getpid());
    if (mkdir(path.c_str(), 0700) != 0) std::perror(path.c_str());
    return path;
}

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
    InDirectory(const InDirectory &) = delete;
    InDirectory &operator=(const InDirectory &) = delete;
    char previous[4096];
};

// Writes the fuzzer's input as the named file of the current directory; false when it cannot.
inline bool writeinput(const char *name, const uint8_t *data, size_t size) {
    FILE *file = std::fopen(name, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
