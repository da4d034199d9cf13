// The definitions language: replacement pictures, tints, models and voxels attached to tiles.
#pragma once

#include <cstdint>

#include "definitions/tokenizer.h"

constexpr int INCLUDEDEPTHLIMIT = 16;  // files open at once through nested includes
constexpr int INCLUDECOUNTLIMIT = 1024;  // files included in one load, however they nest

extern int32_t currentmodel;  // model of the last "definemodel", negative when none or it failed
extern int32_t currentvoxel;  // voxel slot of the last "definevoxel" that loaded, or -1
extern int includedepth;      // scripts being read, the top-level one included
extern int includecount;      // files included so far in this load
extern const char *openscripts[INCLUDEDEPTHLIMIT];  // their names, so that none includes itself

// Reads a definitions file and every file it includes, then empties the symbol table. -1 (and no
// message) when the top-level file cannot be opened; otherwise 0, whatever its statements did.
int loaddeffile(const char *filename);

// Runs the statements of one script to its end, reporting each failure and going on.
void defparse(ScriptRec *script);
