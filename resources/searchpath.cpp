// The directories loose data files are looked for in after the working directory.
#include "resources/searchpath.h"

#include <cstdio>
#include <cstring>

#include "system/regularfile.h"

// Looks a loose file up in the working directory first and then in a list of added directories,
// kept in the order they were added. The list is a plain shared table: adding writes the next free
// row, clearing just sets the count back to zero, and lookups and the message text walk the rows
// below that count.
char searchdirectories[SEARCHDIRECTORYLIMIT][SEARCHPATHLIMIT];
int searchdirectorycount = 0;

void addsearchdirectory(const char* path) {
    const size_t length = std::strlen(path);
    if (length == 0 || length >= SEARCHPATHLIMIT || searchdirectorycount >= SEARCHDIRECTORYLIMIT) return;
    for (int i = 0; i < searchdirectorycount; i++)
        if (std::strcmp(searchdirectories[i], path) == 0) return;
    std::memcpy(searchdirectories[searchdirectorycount++], path, length + 1);
}

void clearsearchdirectories() { searchdirectorycount = 0; }

int opensearchedfile(const char* name, char* foundpath, size_t size) {
    const int descriptor = openregularfile(name);
    // An absolute or empty name is tried once and its result returned even on failure, with
    // foundpath filled either way.
    if (descriptor >= 0 || name[0] == '/' || name[0] == '\0') {
        if (foundpath && size > 0) std::snprintf(foundpath, size, "%s", name);
        return descriptor;
    }
    char path[SEARCHPATHLIMIT * 2];
    for (int i = 0; i < searchdirectorycount; i++) {
        if (std::snprintf(path, sizeof path, "%s/%s", searchdirectories[i], name) >= static_cast<int>(sizeof path))
            continue;
        const int found = openregularfile(path);
        if (found >= 0) {
            if (foundpath && size > 0) std::snprintf(foundpath, size, "%s", path);
            return found;
        }
    }
    return -1;
}

void describesearch(char* text, size_t size) {
    int used = std::snprintf(text, size, "the working directory");
    // snprintf returns the length it wanted, so the loop stops at truncation before size - used
    // can wrap.
    for (int i = 0; i < searchdirectorycount && used >= 0 && static_cast<size_t>(used) < size; i++)
        used += std::snprintf(text + used, size - static_cast<size_t>(used), ", %s", searchdirectories[i]);
}
