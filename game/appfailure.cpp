// What the game says when its start-up cannot go on or goes on without something.
#include "game/appfailure.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "console/osd.h"
#include "game/loop.h"
#include "resources/groupfiles.h"
#include "resources/searchpath.h"
#include "system/regularfile.h"
#include "system/startup.h"
#include "world/palette.h"
#include "world/tables.h"

bool enginestarted = false;

namespace {

constexpr size_t STARTUPTEXTLIMIT = 1024;

// Formats the message into `text` and puts it on the console.
void consolestartup(char (&text)[STARTUPTEXTLIMIT], const char* format, va_list arguments) {
    std::vsnprintf(text, sizeof text, format, arguments);
    OSD_PrintText("%s\n", text);
}

}  // namespace

void failstartup(const char* format, ...) {
    char text[STARTUPTEXTLIMIT];
    va_list arguments;
    va_start(arguments, format);
    consolestartup(text, format, arguments);
    va_end(arguments);
    errorbox(text);
    if (enginestarted) shutdowngame();
    std::fflush(stdout);
    std::exit(EXITSTARTUPFAILURE);
}

void warnstartup(const char* format, ...) {
    char text[STARTUPTEXTLIMIT];
    va_list arguments;
    va_start(arguments, format);
    consolestartup(text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s\n", text);
}

const char* missingfilefault(const char* name) {
    static char text[SEARCHDIRECTORYLIMIT * SEARCHPATHLIMIT / 4];
    if (pathkind(name) != PathKind::missing) return openfailure(name);
    char places[sizeof text - 64];
    describesearch(places, sizeof places);
    std::snprintf(text, sizeof text, "missing (looked in %s and the group files)", places);
    return text;
}

// Why a data file that did not load could not be used: not there at all, or there but bad.
static const char* colourfilefault(const char* name) {
    const int handle = openresource(name, 0);
    closeresource(handle);
    return handle >= 0 ? "damaged or cut short" : missingfilefault(name);
}

void requirecolourfiles() {
    if (!paletteloaded) failstartup("palette.dat: %s; cannot start without the colours", colourfilefault("palette.dat"));
    if (!tablesloaded) failstartup("tables.dat: %s; cannot start without the tables", colourfilefault("tables.dat"));
}
