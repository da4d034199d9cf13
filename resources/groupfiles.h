// The file layer: loose files, zip entries and group files behind small integer handles.
#pragma once

#include <cstdint>

constexpr int GROUPLIMIT = 4;         // group files registered at once
constexpr int HANDLELIMIT = 64;       // resource handles open at once, all kinds together
constexpr int GROUPNAMELENGTH = 12;   // longest name a group entry can have
constexpr char GROUPSIGNATURE[] = "Brastovinell";  // the first 12 bytes of every group file

// Registers a container, found as a loose file is (the working directory, then the search
// directories). A zip archive ("PK", 3, 4) is indexed by the zip layer (0 or -1); a group file
// becomes the next group and its descriptor (>= 0) is returned. Anything unreadable,
// malformed or beyond GROUPLIMIT gives -1 and registers nothing.
int addgroupfile(const char *path);

// Finds a resource. Mode 0: a loose file first (in the working directory, then in the search
// directories), then zip entries, then the groups; mode 1: only the first group registered;
// mode 2: zip entries, then the groups. Zip handles share one stream, which each takes over
// (reopening its entry where it stood) when it is used. A "GRP:" prefix (any case, one leading slash after it
// dropped) turns mode 0 into mode 2. Groups are searched from the latest registered, entries
// from the last; names compare without ASCII case and match only up to GROUPNAMELENGTH
// characters. Returns a handle 0..HANDLELIMIT-1, or -1 when nothing matches.
// Running out of handles is fatal: a message on standard output and exit code 0.
int openresource(const char *name, int searchmode);

// Reads up to count bytes; a group entry never yields bytes beyond its own end.
// Returns the bytes read (0 at or past the end), or -1 for a bad handle or a read error.
int32_t readresource(int handle, void *buffer, int32_t count);

// origin 0 start, 1 current, 2 end. A group entry's position is not clamped; reads outside
// the entry give 0 bytes. Returns the new position, or -1.
int32_t seekresource(int handle, int32_t offset, int origin);

int32_t resourcelength(int handle);  // size in bytes, or -1
int32_t tellresource(int handle);    // current position, or -1

// Frees the handle; negative or free handles are ignored.
void closeresource(int handle);

// Closes every group file and frees every handle that refers to a group entry.
void closegroupfiles();
