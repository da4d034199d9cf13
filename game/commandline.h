// The game's command line: the map to load and the network script.
#pragma once

constexpr int MAPNAMELIMIT = 80;  // characters of mapname, terminator included

extern char mapname[MAPNAMELIMIT];    // the map to load; saved with the game
extern const char* netscriptpath;     // the argument after "-net", or null
extern const char* recordpath;        // "-record FILE": the recording to write, or null
extern const char* playdemopath;      // "-playdemo FILE": the recording to play in the window, or null
extern const char* timedemopath;      // "-timedemo FILE": the recording to run as fast as possible, or null
extern bool timedemonodraw;           // "-nodraw": the timed run draws nothing
extern const char* hashlogpath;       // "-hashes FILE": the per-tick world hash list to write, or null

constexpr int EARLYMESSAGELIMIT = 4096;
extern char earlymessages[EARLYMESSAGELIMIT];  // what the command line said before the log opened

// A message about the command line: the console and standard error at once, and the log once
// it is open (writeearlymessages).
void commandlinemessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the kept messages into the log that has just been opened, and forgets them.
void writeearlymessages();

// Reads arguments 1 .. count - 1: "-net" or "/net" (any case) takes the next argument as the
// network script; "-record", "-playdemo", "-timedemo" and "-hashes" take the next argument as
// their file; "-nodraw" stands alone; other options are ignored; anything else names the map (".map" is added to
// a name without a dot; the last one wins). A map name too long for mapname is refused with a
// message and leaves the previous one.
void readcommandline(int count, char** arguments);
