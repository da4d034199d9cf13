// Start and stop of the system layer as a whole.
#pragma once

#include <SDL.h>

extern bool systemstarted;   // startsystem has run and stopsystem has not
extern SDL_Window* gamewindow;  // the game's window, null until the first mode change

// Brings up the display service; always 0 (without it only windowed modes work).
int startsystem();
// Releases the outputs, the windows, input and the timer. Safe to call more than once.
void stopsystem();
