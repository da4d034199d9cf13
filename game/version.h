// The game's name and version.
#pragma once

extern const char gamename[];  // shown as "Starting Halvoric..." and in the window title
