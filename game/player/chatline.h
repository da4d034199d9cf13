// The chat line typed during play, and the keyboard layout that turns key codes into text.
#pragma once

#include <cstdint>

constexpr int CHATLINELIMIT = 159;  // characters a chat line may hold

extern char typedtext[CHATLINELIMIT + 1];  // the line being typed, NUL-terminated
extern int32_t typedlength;                // characters in it

// The character of a set-1 key code below 128 on the US layout, shifted or not; 0 for a key
// without one. The keypad's digits, point and operators give the same in both tables.
char layoutcharacter(int code, bool shifted);

// Starts typing: older key presses are dropped.
void starttyping();

// One sample of typing: the queued presses edit the line (Backspace, Tab, Enter, characters)
// and a held Backspace deletes one character per sample once it has been held 10 samples.
void readchatline();
