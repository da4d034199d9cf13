// Instant replay: the recorded moves played back from the level start, again and again.
#pragma once

#include <cstdint>

extern int32_t replayposition;  // recorded tick played next; at the recorded count the level restarts

// Turns sampling and recording off and puts the position at the recorded count, so that the
// first due tick restarts the level.
void startreplay();
// Runs every due tick (gameclock + 3 <= tickcount) from the recording: a position at the
// recorded count first reloads the level, respawns the players and sets tickcount and the
// position to 0; then the recorded moves of the position go to the players in list order.
void runreplayticks();
// The replay's keys, each cleared when seen: view cycle moves the view to the next player
// (wrapping to the first) and redraws the status bar; 2D mode cycles the viewed player's view
// mode 1, 2, 3, 1.
void readreplaykeys();
// The replay loop, entered with both Shift keys and R: plays and draws until Escape is held (a
// closed window sets it), then runs the shut-down sequence and ends the process with exit code 0.
[[noreturn]] void replaymoves();
