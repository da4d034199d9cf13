// The console's one-line editor, its history and the lines waiting to run.
#pragma once

#include <cstdint>

constexpr int EDITLINELIMIT = 512;  // characters in the edit line and in each history line
extern char editline[EDITLINELIMIT + 1];  // the line being typed, terminated
extern int editlength;                    // characters in it
extern int editcursor;                    // position of the cursor, 0..editlength
extern int editwindowstart;               // first character shown
extern int editwindowend;                 // the shown slice ends here
extern bool overtype;                     // typing replaces instead of inserting
extern bool shiftheld;                    // a Shift key is down
extern bool ctrlheld;                     // a Ctrl key is down
extern bool capslock;                     // Caps Lock is on
extern int32_t lastkeytime;               // the time hook's value at the last key press

constexpr int HISTORYLIMIT = 16;
extern char history[HISTORYLIMIT][EDITLINELIMIT + 1];  // entered lines, newest first
extern int historycount;                  // lines in history
extern int browseposition;                // history line shown in the edit line, or -1
extern int pendingcount;                  // newest history lines entered but not yet run

// An empty edit line, no history, nothing pending, all flags off.
void resetediting();

// Empties the edit line and shows it from its start.
void resetline();

// Moves the shown slice so that it holds the cursor.
void placewindowoncursor();

// Puts the cursor at the end of the line with the slice ending there.
void placewindowatend();

// Enters the edit line: into the history and the pending lines, then clears it.
void enterline();
