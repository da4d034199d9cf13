// The game's name and version.
#pragma once

extern const char gamename[];  // shown as "Starting Halvoric..." and in the window title
extern const char gameversion[];  // printed by --version and in the manual page
