// Where a program's files live by the XDG base directory convention, and where its data is.
#include "system/paths.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/searchpath.h"

// The XDG directory named by `variable`, else `fallback` under $HOME; relative values are
// ignored as the convention asks.
static void xdgdirectory(const char* variable, const char* fallback, const char* program, char* path,
                         size_t size) {
    if (size == 0) return;
    const char* base = std::getenv(variable);
    const char* home = std::getenv("HOME");
    int length = -1;
    if (base && base[0] == '/')
        length = std::snprintf(path, size, "%s/%s", base, program);
    else if (home && home[0] == '/')
        length = std::snprintf(path, size, "%s/%s/%s", home, fallback, program);
    // A name cut short would be some other directory: none is better.
    if (length < 0 || static_cast<size_t>(length) >= size) path[0] = '\0';
}

void userconfigdirectory(const char* program, char* path, size_t size) {
    xdgdirectory("XDG_CONFIG_HOME", ".config", program, path, size);
}

void userdatadirectory(const char* program, char* path, size_t size) {
    xdgdirectory("XDG_DATA_HOME", ".local/share", program, path, size);
}

void adddatadirectories(const char* program, const char* executabledirectory) {
    char path[SEARCHPATHLIMIT];
    // A directory too long to hold is left out rather than searched cut short.
    if (executabledirectory && executabledirectory[0] &&
        std::snprintf(path, sizeof path, "%s", executabledirectory) < static_cast<int>(sizeof path)) {
        const size_t length = std::strlen(path);
        if (length > 1 && path[length - 1] == '/') path[length - 1] = '\0';
        addsearchdirectory(path);
        // An installed copy keeps its data in the prefix's share folder; named without "..".
        char installed[SEARCHPATHLIMIT];
        char resolved[PATH_MAX];
        if (std::snprintf(installed, sizeof installed, "%s/../share/games/%s", path, program) <
                static_cast<int>(sizeof installed) &&
            realpath(installed, resolved))
            addsearchdirectory(resolved);
    }
    // The user's own data folder (where saves are found too) before the system's.
    userdatadirectory(program, path, sizeof path);
    addsearchdirectory(path);
    const char* list = std::getenv("XDG_DATA_DIRS");
    if (!list || !list[0]) list = "/usr/local/share:/usr/share";
    while (*list) {
        const char* end = std::strchr(list, ':');
        const size_t length = end ? static_cast<size_t>(end - list) : std::strlen(list);
        // Relative entries are not part of the convention.
        if (length > 0 && list[0] == '/' &&
            std::snprintf(path, sizeof path, "%.*s/%s", static_cast<int>(length), list, program) <
                static_cast<int>(sizeof path))
            addsearchdirectory(path);
        list += length;
        if (*list == ':') list++;
    }
    std::snprintf(path, sizeof path, "/usr/share/games/%s", program);
    addsearchdirectory(path);
}
