// Opening outside files without blocking on ones that are not regular files (FIFOs, devices).
#pragma once

#include <cstdio>

// What a path names, without opening it.
enum class PathKind { missing, regular, other };
PathKind pathkind(const char* path);

// Opens a regular file for reading: a descriptor, or -1 (errno set; EISDIR-like refusals of
// directories, FIFOs and devices give ENODEV) without waiting on a FIFO that has no writer.
int openregularfile(const char* path);
// The same as a stdio stream ("r"), or null.
std::FILE* openregularstream(const char* path);
// Why `path` could not be opened for reading, for messages: "not found", "not a regular
// file" or "cannot be read".
const char* openfailure(const char* path);
