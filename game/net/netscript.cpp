// The network script named on the command line.
#include "game/net/netscript.h"

#include <cstdio>
#include <cstring>

#include "net/playerlist.h"
#include "system/regularfile.h"
#include "system/startup.h"

// Reads the words of a network script into a NetScriptRec and judges the result. readnetscript
// opens the file and readnetscriptwords takes keywords with their arguments, skipping words it
// does not know. Parsing reports no bad content; that is left to checknetscript, which must pass
// before the record is used to start a game.
constexpr int WORDLIMIT = 256;

// The next whitespace-separated word; longer words come in pieces. False at the end.
static bool readword(std::FILE* file, char (&word)[WORDLIMIT]) {
    // The 255 is WORDLIMIT - 1, leaving room for the NUL, so the two must change together.
    return std::fscanf(file, "%255s", word) == 1;
}

// A decimal number the way the script's numbers are read: sign and digits, 0 without digits.
static int32_t wordnumber(const char* word) {
    bool negative = *word == '-';
    if (*word == '-' || *word == '+') word++;
    int64_t value = 0;
    for (; *word >= '0' && *word <= '9'; word++) {
        value = value * 10 + (*word - '0');
        // Clamping after each digit keeps value from overflowing however long the word is:
        // 99999999999 gives 2147483647. Reading stops at the first other character, so "12ab"
        // gives 12.
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

bool readnetscript(const char* path, NetScriptRec* script) {
    *script = {};
    // Never waits on a FIFO or device; a missing file stays as quiet as before.
    std::FILE* file = openregularstream(path);
    if (!file) {
        if (pathkind(path) == PathKind::other) reportmessage("Net script %s refused: not a regular file\n", path);
        return false;
    }
    readnetscriptwords(file, script);
    std::fclose(file);
    return true;
}

void readnetscriptwords(std::FILE* file, NetScriptRec* script) {
    *script = {};
    char word[WORDLIMIT];
    // An argument is taken whatever it says: in "port host" the second word is read as the number
    // 0 and sets no role. When a keyword is repeated, the later one wins.
    while (readword(file, word)) {
        if (std::strcmp(word, "port") == 0) {
            if (readword(file, word)) script->port = wordnumber(word);
        } else if (std::strcmp(word, "host") == 0) {
            script->role = NETROLE_HOST;
        } else if (std::strcmp(word, "join") == 0) {
            script->role = NETROLE_JOIN;
            // Emptied first, so that a "join" with nothing after it is caught by checknetscript
            // even when an earlier one named a host.
            script->host[0] = '\0';
            if (readword(file, word)) {
                std::strncpy(script->host, word, HOSTNAMELIMIT - 1);
                // strncpy writes no NUL when the word fills the space.
                script->host[HOSTNAMELIMIT - 1] = '\0';
            }
        } else if (std::strcmp(word, "players") == 0) {
            if (readword(file, word)) script->playerswanted = wordnumber(word);
        }
    }
}

bool checknetscript(const NetScriptRec& script) {
    if (script.role == NETROLE_NONE) {
        reportmessage("Net script error: neither 'host' or 'join' specified\n");
        return false;
    }
    if (script.role == NETROLE_JOIN && script.host[0] == '\0') {
        reportmessage("Net script error: no host given to join\n");
        return false;
    }
    // The player count is checked for a host only; a joiner gets his from the host's game
    // information.
    if (script.role == NETROLE_HOST && script.playerswanted < 2) {
        reportmessage("Net script error: min 2 players in net game allowed\n");
        return false;
    }
    if (script.role == NETROLE_HOST && script.playerswanted > MAXPLAYERS) {
        reportmessage("Net script error: max %d players in net game allowed\n", MAXPLAYERS);
        return false;
    }
    return true;
}
