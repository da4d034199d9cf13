// The game's command line: the map to load and the network script.
#include "game/commandline.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "console/osd.h"

char mapname[MAPNAMELIMIT] = "vozuzaro.map";
const char* netscriptpath = nullptr;
const char* recordpath = nullptr;
const char* playdemopath = nullptr;
const char* timedemopath = nullptr;
bool timedemonodraw = false;
const char* hashlogpath = nullptr;

// Options followed by a file name, and where each keeps it.
struct FileOption {
    const char* name;
    const char** path;
};
static const FileOption FILEOPTIONS[] = {{"net", &netscriptpath},        {"record", &recordpath},
                                         {"playdemo", &playdemopath},    {"timedemo", &timedemopath},
                                         {"hashes", &hashlogpath}};
char earlymessages[EARLYMESSAGELIMIT];

void commandlinemessage(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    OSD_PrintText("%s", text);
    std::fputs(text, stderr);
    const size_t kept = std::strlen(earlymessages);
    std::snprintf(earlymessages + kept, sizeof earlymessages - kept, "%s", text);
}

void writeearlymessages() {
    OSD_WriteLog(earlymessages);
    earlymessages[0] = '\0';
}

static void setmapname(const char* name) {
    bool hasdot = std::strchr(name, '.') != nullptr;
    size_t needed = std::strlen(name) + (hasdot ? 0 : 4) + 1;
    if (needed > sizeof mapname) {
        commandlinemessage("Map name too long, ignored: %s\n", name);
        return;
    }
    std::strcpy(mapname, name);
    if (!hasdot) std::strcat(mapname, ".map");
}

void readcommandline(int count, char** arguments) {
    for (int i = 1; i < count; i++) {
        const char* argument = arguments[i];
        if (argument[0] == '-' || argument[0] == '/') {
            if (strcasecmp(argument + 1, "nodraw") == 0) timedemonodraw = true;
            for (const FileOption& option : FILEOPTIONS) {
                if (strcasecmp(argument + 1, option.name) == 0 && i + 1 < count) {
                    *option.path = arguments[++i];
                    break;
                }
            }
            continue;
        }
        setmapname(argument);
    }
}
