// The game's command line: the option table, the map to load, --help and the man page.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int MAPNAMELIMIT = 80;  // characters of mapname, terminator included

extern char mapname[MAPNAMELIMIT];    // the map to load; saved with the game
extern const char* netscriptpath;     // the argument after "-net", or null
extern const char* recordpath;        // "-record FILE": the recording to write, or null
extern const char* playdemopath;      // "-playdemo FILE": the recording to play in the window, or null
extern const char* timedemopath;      // "-timedemo FILE": the recording to run as fast as possible, or null
extern bool timedemonodraw;           // "-nodraw": the timed run draws nothing
extern const char* hashlogpath;       // "-hashes FILE": the per-tick world hash list to write, or null
extern bool nosoundoption;            // "-nosound": the sound start-up leaves the sound off
extern bool nomusicoption;            // "-nomusic": the sound start-up leaves the music off
extern int32_t fullscreenoption;      // "-window" 0, "-fullscreen" 1, -1 as game.cfg says
extern int32_t widthoption;           // "-width N": the screen width, 0 as game.cfg says
extern int32_t heightoption;          // "-height N": the screen height, 0 as game.cfg says
extern int32_t resolutionoption;      // "-res N": game.cfg's resolution index, -1 as game.cfg says
extern bool helpoption;               // "--help" was given
extern bool versionoption;            // "--version" was given

// One option: its name after "-" or "/" (any case), the word it takes, its one line of help,
// and where it leaves its value: a file name, a flag, or a number (a fixed `value` when it
// takes no word).
struct CommandOption {
    const char* name;
    const char* argument;  // "FILE" or "N", or null when the option stands alone
    const char* help;
    const char** path;
    bool* flag;
    int32_t* number;
    int32_t value;
};
constexpr int COMMANDOPTIONCOUNT = 15;
extern const CommandOption commandoptions[COMMANDOPTIONCOUNT];  // --help and the man page list these

constexpr int EARLYMESSAGELIMIT = 4096;
extern char earlymessages[EARLYMESSAGELIMIT];  // what the command line said before the log opened

// A message about the command line: the console and standard error at once, and the log once
// it is open (writeearlymessages).
void commandlinemessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the kept messages into the log that has just been opened, and forgets them.
void writeearlymessages();

// Reads arguments 1 .. count - 1: an argument that starts with "-" or "/" is an option of the
// table (any case), taking the next argument when it needs one; an unknown option or one
// without its argument gets one message and is ignored. Anything else names the map (".map"
// is added to a name without a dot; the last one wins). A map name too long for mapname is
// refused with a message and leaves the previous one.
void readcommandline(int count, char** arguments);

// "--help": every option of the table with its one line.
void printhelp(std::FILE* out);
// The manual page halvoric(6) in roff, from the same table.
void printmanpage(std::FILE* out);
// Answers "--help" and "--version" before anything starts: the exit code, or -1 to go on.
int answerinformationoptions(int count, char** arguments);
