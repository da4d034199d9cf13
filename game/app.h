// The game's main function: start-up in its fixed order, then the main loop.
#pragma once

// Runs the game; returns 0 when the player quits. Some start-up failures end the process.
int app_main(int count, char** arguments);
struct CommandArgs;

// Registers the game's console symbols: the variable "bpp", "restartvid" and "vidmode".
void registergamesymbols();
// "restartvid": sets the mode again as it is, with "bpp" as the depth.
int restartvideo(const CommandArgs* args);
// "vidmode": depth; width and height; or width, height and depth. 1 (usage) for other counts.
int changevideomodecommand(const CommandArgs* args);
// Runs the network script when one was named: a sound script starts the transport and hosts
// or joins; any failure turns the net game off.
void runnetscript();
// Makes the one-player list of a game without network: player 0, local and viewed; the net
// game and the transport are off.
void makesingleplayerlist();
