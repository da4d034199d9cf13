// The demo level "vozuzaro.map": built from its area plans, checked and written with its plan.
#pragma once

#include <string>

#include "tools/builder/mapbuilder.h"

// Builds the demo level's records; -1 with the reason in `error` when the builder refuses it.
int builddemolevel(BuiltMap& map, std::string& error);

// Builds the demo level, writes "vozuzaro.map" into `dir` and the top-down plan into
// `dir`/review/plan.png, then reads the map back through the engine's loader.
// Returns 0, or -1 with a message on standard error when the level is refused or a file
// cannot be written or read back.
int writedemolevel(const char* dir);
