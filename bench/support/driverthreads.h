// The threads an OpenGL driver runs in this process: llvmpipe names its rasteriser threads
// "llvmpipe-N" (their number follows the processors the process may use, or LP_NUM_THREADS).
#pragma once

#include <dirent.h>

#include <cstdio>
#include <cstring>

inline int driverthreads() {
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        char path[300];
        char name[64] = {};
        std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", entry->d_name);
        if (FILE* file = std::fopen(path, "r")) {
            if (std::fgets(name, sizeof name, file) && std::strncmp(name, "llvmpipe", 8) == 0) count++;
            std::fclose(file);
        }
    }
    closedir(tasks);
    return count;
}
