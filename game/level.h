// Starting the level: the map, the players' records and clocks, and what the map shows.
#pragma once

// Loads the map `name` into player 0's start and resets the players, the clocks and the
// seen-on-map bits for a new level. A missing or refused map runs the shut-down sequence,
// writes "Board not found\n" to standard output and ends the process with exit code 0.
void loadlevel(const char *name);

// The same without setting up the screen, returning -1 with the world and the players
// unchanged when the map cannot be loaded, and 0 when the level is set up.
int setuplevel(const char *name);
