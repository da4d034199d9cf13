// The one-line message shown at the top of the screen.
#pragma once

#include <cstdint>

constexpr int MESSAGELIMIT = 160;  // characters

extern char messagetext[MESSAGELIMIT + 1];  // the message, NUL-terminated
extern uint8_t messagelength;               // characters in it
extern int32_t messageuntil;                // tickcount until which it is shown

// Shows the text (cut to MESSAGELIMIT characters) for 360 + 16 * length ticks from now.
void showmessage(const char *text);
