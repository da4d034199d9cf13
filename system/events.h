// The event pump: window events, input and the timer advance.
#pragma once

union SDL_Event;

extern bool quitrequested;  // the window was closed or the system asked to quit; the game clears it
extern bool appactive;      // the window is active and not minimised
extern bool appfocused;     // the game window has the keyboard focus
extern bool fullscreenrequested;  // Alt+Enter was pressed; the main loop toggles full screen
extern bool repaintpending; // a paint request arrived since the last pump
extern bool pumpingevents;  // pumpevents is running; a nested call returns at once

// Handles every pending event, polls the input, advances the timer and re-presents the frame
// after a paint request. -1 when inactive or a quit was requested, else 0.
int pumpevents();
// The effect of one event; pumpevents calls it for each.
void handleevent(const SDL_Event& event);
