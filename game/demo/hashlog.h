// The per-tick world hash list ("-hashes FILE"): one line after every world tick.
#pragma once

#include <cstdio>

// A line: the whole world hash in 16 hex digits, then the low byte of each part's hash in part
// order, two hex digits each, so that a mismatch can name the part that differs.
constexpr int HASHLINELENGTH = 16 + 1 + 2 * 8;

extern std::FILE* worldhashlog;  // open while hashes are written, or null

// Opens `path` for the hash lines; 0, or -1 with a message.
int openworldhashlog(const char* path);
// Writes the current world's line when the log is open.
void logworldhash();
void closeworldhashlog();

// The line of the current world, NUL-terminated, without the line feed.
void formatworldhashline(char line[HASHLINELENGTH + 1]);
