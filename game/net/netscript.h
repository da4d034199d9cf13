// The network script named on the command line: port, role, host and players wanted.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int HOSTNAMELIMIT = 64;  // characters kept of the host to join, terminator included

enum NetRole { NETROLE_NONE, NETROLE_HOST, NETROLE_JOIN };

struct NetScriptRec {
    int32_t port;         // UDP port for the transport; 0 when not given
    NetRole role;
    char host[HOSTNAMELIMIT];  // the host to join
    int32_t playerswanted;
};

// Reads the script's whitespace-separated words: "port" N, "host", "join" NAME, "players" N;
// other words are skipped. False when the file cannot be opened.
bool readnetscript(const char* path, NetScriptRec* script);
// The same from an open file.
void readnetscriptwords(std::FILE* file, NetScriptRec* script);
// Checks a script that was read: reports the first error found and returns false, else true.
bool checknetscript(const NetScriptRec& script);
