// The message area.
#include "game/screen/messages.h"

#include <cstring>

#include "system/timer.h"

// Holds the one current message; a new text replaces the old one and restarts its time.
char messagetext[MESSAGELIMIT + 1];
uint8_t messagelength = 0;
int32_t messageuntil = 0;

void showmessage(const char *text) {
    size_t length = std::strlen(text);
    if (length > MESSAGELIMIT) length = MESSAGELIMIT;
    std::memcpy(messagetext, text, length);
    messagetext[length] = '\0';
    messagelength = static_cast<uint8_t>(length);
    // A 40 character text lasts 360 + 640 = 1000 ticks.
    messageuntil = tickcount + 360 + 16 * static_cast<int32_t>(length);
}
