// The game's command line: the option table, the map to load, --help and the man page.
#include "game/commandline.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "console/osd.h"
#include "game/version.h"

// Turns the argument list into the globals below, which start-up code reads afterwards. One table
// drives the parser, the help text and the man page, so a new row appears in all three.
// readcommandline looks each option up there and takeoption stores its value through the row's
// pointer; other words go to setmapname. Complaints pass through commandlinemessage, which also
// keeps them until writeearlymessages can put them into the opened log.
char mapname[MAPNAMELIMIT] = "vozuzaro.map";
const char* netscriptpath = nullptr;
const char* recordpath = nullptr;
const char* playdemopath = nullptr;
const char* timedemopath = nullptr;
bool timedemonodraw = false;
const char* hashlogpath = nullptr;

bool nosoundoption = false;
bool nomusicoption = false;
// -1 stands for "not given" because 0 is a real choice here, the window.
int32_t fullscreenoption = -1;
int32_t widthoption = 0;
int32_t heightoption = 0;
// Index 0 is a real resolution, 320x200, so "not given" has to be -1 here too, unlike the width
// and height.
int32_t resolutionoption = -1;
bool helpoption = false;
bool versionoption = false;

// Each row fills exactly one of the three pointers, and takeoption relies on it: a row with an
// argument word must have a path or a number, a row without one a flag or a number. The last
// column counts only for a number without a word, as in "window" (0) and "fullscreen" (1), which
// share one variable, so the later of the two wins. The array size must match the rows: a spare
// entry would have a null name, which the lookup would pass to strcasecmp.
const CommandOption commandoptions[COMMANDOPTIONCOUNT] = {
    {"net", "FILE", "play over the network as the script FILE says (port, host, join, players)",
     &netscriptpath, nullptr, nullptr, 0},
    {"record", "FILE", "record the moves of the game into FILE", &recordpath, nullptr, nullptr, 0},
    {"playdemo", "FILE", "play the recording FILE back in the window", &playdemopath, nullptr, nullptr, 0},
    {"timedemo", "FILE", "run the recording FILE as fast as it goes and print the frame rate", &timedemopath,
     nullptr, nullptr, 0},
    {"nodraw", nullptr, "with -timedemo: run the ticks without drawing", nullptr, &timedemonodraw, nullptr, 0},
    {"hashes", "FILE", "write the world hash of every tick into FILE", &hashlogpath, nullptr, nullptr, 0},
    {"nosound", nullptr, "play without sound effects and music", nullptr, &nosoundoption, nullptr, 0},
    {"nomusic", nullptr, "play without music", nullptr, &nomusicoption, nullptr, 0},
    {"window", nullptr, "play in a window, whatever game.cfg says", nullptr, nullptr, &fullscreenoption, 0},
    {"fullscreen", nullptr, "play full screen, whatever game.cfg says", nullptr, nullptr, &fullscreenoption, 1},
    {"width", "N", "the screen width in pixels, in place of game.cfg's resolution", nullptr, nullptr,
     &widthoption, -1},
    {"height", "N", "the screen height in pixels, in place of game.cfg's resolution", nullptr, nullptr,
     &heightoption, -1},
    {"res", "N", "resolution N of game.cfg's table: 0 (320x200) to 12 (1600x1200); 8 is 640x480", nullptr,
     nullptr, &resolutionoption, -1},
    {"-help", nullptr, "list the options and end", nullptr, &helpoption, nullptr, 0},
    {"-version", nullptr, "print the version and end", nullptr, &versionoption, nullptr, 0},
};

char earlymessages[EARLYMESSAGELIMIT];

// Formats once into a local buffer, cutting the message at 511 characters, then sends that same
// text to all three places.
void commandlinemessage(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // The text may hold a percent sign from the user's argument, so it is passed as data and not
    // as the format.
    OSD_PrintText("%s", text);
    std::fputs(text, stderr);
    // Appends behind what is already kept. When the buffer is full, kept is 4095 and the size left
    // is 1, so only the terminator is written and later messages are dropped from the log copy.
    const size_t kept = std::strlen(earlymessages);
    std::snprintf(earlymessages + kept, sizeof earlymessages - kept, "%s", text);
}

void writeearlymessages() {
    OSD_WriteLog(earlymessages);
    // Emptying the buffer keeps a second call from writing the same messages again.
    earlymessages[0] = '\0';
}

static void setmapname(const char* name) {
    bool hasdot = std::strchr(name, '.') != nullptr;
    // Counts the final name with its terminator: "vozuzaro" needs 8 + 4 + 1 = 13. A name without a
    // dot can thus have up to 75 characters, one with a dot 79. Checking before the copy is what
    // makes the unbounded strcpy and strcat below fit.
    size_t needed = std::strlen(name) + (hasdot ? 0 : 4) + 1;
    if (needed > sizeof mapname) {
        commandlinemessage("Map name too long, ignored: %s\n", name);
        return;
    }
    std::strcpy(mapname, name);
    if (!hasdot) std::strcat(mapname, ".map");
}

// Takes the option's argument when it needs one; false when it is missing or not a number.
static bool takeoption(const CommandOption& option, int count, char** arguments, int* i) {
    if (!option.argument) {
        if (option.flag) *option.flag = true;
        if (option.number) *option.number = option.value;
        return true;
    }
    if (*i + 1 >= count) return false;
    // Moving the caller's index forward uses the word up, even when it is then refused as a
    // number: after "-width abc", "abc" is not taken for a map name.
    const char* word = arguments[++*i];
    if (option.path) {
        *option.path = word;
        return true;
    }
    char* end = nullptr;
    const long number = std::strtol(word, &end, 10);
    // The whole word must be a number, so "640" passes while "640x" and an empty word fail. The
    // range is tested on the long, before it is narrowed to 32 bits.
    if (end == word || *end != '\0' || number < 0 || number > 65535) return false;
    *option.number = static_cast<int32_t>(number);
    return true;
}

void readcommandline(int count, char** arguments) {
    for (int i = 1; i < count; i++) {
        const char* argument = arguments[i];
        // An empty argument also comes this way, as its first character is the terminator.
        if (argument[0] != '-' && argument[0] != '/') {
            setmapname(argument);
            continue;
        }
        const CommandOption* found = nullptr;
        // Only the first character is skipped, which is why the table names "-help" and "-version"
        // keep a hyphen: "--help" and "/-help" both match.
        for (const CommandOption& option : commandoptions)
            if (strcasecmp(argument + 1, option.name) == 0) found = &option;
        if (!found) {
            commandlinemessage("Unknown option %s ignored (halvoric --help lists the options)\n", argument);
        } else if (!takeoption(*found, count, arguments, &i)) {
            commandlinemessage("Option %s needs %s after it; ignored\n", argument,
                               found->path ? "a file name" : "a number");
        }
    }
}

// Lists the rows in table order, which is therefore the order the user sees.
void printhelp(std::FILE* out) {
    std::fprintf(out, "Usage: halvoric [options] [map]\n");
    std::fprintf(out, "Plays the map (default vozuzaro.map; \".map\" is added to a name without a dot).\n\n");
    for (const CommandOption& option : commandoptions) {
        char left[32];
        // The longest left part, "-playdemo FILE", has 14 characters and fits the 16 of the
        // column. A longer one would push its help text out of line, and beyond 31 characters it
        // would be cut.
        std::snprintf(left, sizeof left, "-%s%s%s", option.name, option.argument ? " " : "",
                      option.argument ? option.argument : "");
        std::fprintf(out, "  %-16s %s\n", left, option.help);
    }
    std::fprintf(out, "\nOptions may also start with \"/\" and ignore letter case.\n");
}

// Roff wants its own hyphens and backslashes escaped.
static void printroff(std::FILE* out, const char* text) {
    for (; *text; text++) {
        if (*text == '-') std::fputs("\\-", out);
        else if (*text == '\\') std::fputs("\\e", out);
        else std::fputc(*text, out);
    }
}

// Writes fixed roff text around a loop over the table. Strings in the fixed part carry their own
// escapes; names and help texts from the table go through printroff.
void printmanpage(std::FILE* out) {
    std::fprintf(out, ".TH HALVORIC 6 \"\" \"%s %s\" \"Games\"\n", gamename, gameversion);
    std::fprintf(out, ".SH NAME\nhalvoric \\- a small first-person game on the Torvex engine\n");
    std::fprintf(out, ".SH SYNOPSIS\n.B halvoric\n[\\fIoptions\\fR] [\\fImap\\fR]\n");
    std::fprintf(out, ".SH DESCRIPTION\n");
    std::fprintf(out, "Halvoric loads one map (default \\fIvozuzaro.map\\fR; \\fI.map\\fR is added to a name\n");
    std::fprintf(out, "without a dot) and plays it at a fixed 140 Hz timer. Escape quits.\n");
    std::fprintf(out, ".SH OPTIONS\n");
    for (const CommandOption& option : commandoptions) {
        std::fputs(".TP\n.B \\-", out);
        printroff(out, option.name);
        if (option.argument) std::fprintf(out, " \\fI%s\\fR", option.argument);
        std::fputs("\n", out);
        // The help text starts a line of its own, so it must not begin with a dot or an
        // apostrophe, which roff would read as a request.
        printroff(out, option.help);
        std::fputs("\n", out);
    }
    std::fprintf(out, ".PP\nOptions may also start with \"/\" and ignore letter case; an unknown option is\n");
    std::fprintf(out, "reported on standard error and ignored.\n");
    std::fprintf(out, ".SH FILES\n.TP\n.I game.cfg\nthe settings, read from the working directory, else from\n");
    std::fprintf(out, ".IR $XDG_CONFIG_HOME/halvoric \" (default \" ~/.config/halvoric );\n");
    std::fprintf(out, "missing means defaults.\n");
    std::fprintf(out, ".TP\n.I console.txt\nthe console log, written in the working directory as the game runs.\n");
    std::fprintf(out, ".TP\n.I stuff.dat\nthe group file holding the data: art, palette, tables, map and voxels.\n");
    std::fprintf(out, "Data is looked for in the working directory, beside the executable, in\n");
    std::fprintf(out, ".IR ../share/games/halvoric \" from the executable, in\n");
    std::fprintf(out, ".I $XDG_DATA_HOME/halvoric\n(where a saved game is found too), in\n");
    std::fprintf(out, ".I $XDG_DATA_DIRS/halvoric\nand in\n.IR /usr/share/games/halvoric .\n");
    std::fprintf(out, ".SH EXIT STATUS\n0 when the player quits; 1 when the start-up fails (missing or\n");
    std::fprintf(out, "damaged data, a map that cannot be loaded, no video mode).\n");
}

// Compares the arguments itself and does not use the table or set helpoption and versionoption. It
// looks at every word, even one that follows an option needing a file name, and the first match
// decides.
int answerinformationoptions(int count, char** arguments) {
    for (int i = 1; i < count; i++) {
        if (strcasecmp(arguments[i], "--help") == 0 || strcasecmp(arguments[i], "/-help") == 0) {
            printhelp(stdout);
            return 0;
        }
        if (strcasecmp(arguments[i], "--version") == 0 || strcasecmp(arguments[i], "/-version") == 0) {
            std::printf("%s %s\n", gamename, gameversion);
            return 0;
        }
    }
    return -1;
}
