// The directories loose data files are looked for in after the working directory.
#pragma once

#include <cstddef>

constexpr int SEARCHDIRECTORYLIMIT = 16;   // directories searched besides the working directory
constexpr int SEARCHPATHLIMIT = 1024;      // characters of one directory, terminator included

extern char searchdirectories[SEARCHDIRECTORYLIMIT][SEARCHPATHLIMIT];  // in search order
extern int searchdirectorycount;

// Adds a directory at the end of the search; one that is empty, too long, already listed or
// beyond SEARCHDIRECTORYLIMIT is left out.
void addsearchdirectory(const char* path);
// Forgets every search directory: only the working directory is searched.
void clearsearchdirectories();
// Opens a regular file by name: as given, then (for a relative name) in each search directory.
// A descriptor, or -1; the path it was found at goes to `foundpath` when one is given.
int opensearchedfile(const char* name, char* foundpath = nullptr, size_t size = 0);
// Every place a loose file is looked for, for messages: "the working directory, DIR, DIR".
void describesearch(char* text, size_t size);
