// Start-up messages, the start-up window and error boxes.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int MESSAGELINELIMIT = 1023;  // characters of one start-up line
constexpr int MESSAGELISTLIMIT = 512;   // lines kept by the start-up window's list
constexpr int STARTUPHEADINGLIMIT = 64;

extern char messagelist[MESSAGELISTLIMIT][MESSAGELINELIMIT + 1];  // oldest line dropped when full
extern int32_t messagecount;    // lines in the list, the unfinished one included
extern bool messagelineopen;    // the last line has not yet been ended by "\n"
extern bool startupwindowopen;  // the start-up window is on screen
extern SDL_Window* startupwindow;  // the start-up window, or null
extern char startupheading[STARTUPHEADINGLIMIT];  // its text above the list

// Formats (at most 1024 characters) to the console and its log and to the start-up window's
// list, then runs pumpevents so the window stays responsive.
void reportmessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Adds text to the list: "\r" restarts the current line, "\n" ends it.
void appendmessage(const char* text);
// Opens the start-up window showing `heading` ("Starting Halvoric...") above the list; 0 or -1.
int openstartupwindow(const char* heading);
void closestartupwindow();
// Draws the window's contents again.
void paintstartupwindow();

// Modal error box captioned apptitle, also written to standard error. A box is only shown
// when a display is present, so that a run without one never waits.
void errorbox(const char* text);
// "%s: %s" with the platform's text for its last error.
void errorboxwithreason(const char* text);
