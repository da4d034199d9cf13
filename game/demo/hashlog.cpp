// Writing the per-tick world hash list.
#include "game/demo/hashlog.h"

#include <cinttypes>
#include <string>

#include "console/osd.h"
#include "game/worldhash.h"

// Turns the state of the world after a tick into one text line of fixed length and appends it to
// an optional log file. The formatter works without an open log, so a line can also be made on its
// own.
static_assert(WORLDPARTCOUNT == 8, "the hash line holds one byte per part");

std::FILE* worldhashlog = nullptr;

int openworldhashlog(const char* path) {
    closeworldhashlog();
    worldhashlog = std::fopen(path, "w");
    if (worldhashlog) return 0;
    OSD_PrintText("%s", (std::string("Cannot write world hashes to \"") + path + "\".\n").c_str());
    return -1;
}

void formatworldhashline(char line[HASHLINELENGTH + 1]) {
    uint64_t parts[WORLDPARTCOUNT];
    for (int part = 0; part < WORLDPARTCOUNT; part++) parts[part] = worldparthash(part);
    // The whole hash is combined from the same part hashes that give the bytes below, so both
    // halves describe one state. The 17 characters written here set where the first pair goes.
    int at = std::snprintf(line, HASHLINELENGTH + 1, "%016" PRIx64 " ", worldhashofparts(parts));
    for (int part = 0; part < WORLDPARTCOUNT; part++)
        at += std::snprintf(line + at, HASHLINELENGTH + 1 - at, "%02x", static_cast<unsigned>(parts[part] & 0xFF));
}

void logworldhash() {
    if (!worldhashlog) return;
    char line[HASHLINELENGTH + 1];
    formatworldhashline(line);
    std::fputs(line, worldhashlog);
    std::fputc('\n', worldhashlog);
}

void closeworldhashlog() {
    if (!worldhashlog) return;
    std::fclose(worldhashlog);
    worldhashlog = nullptr;
}
