// Characters of the keys the console's editor types, by key code.
#pragma once

constexpr int KEYCODECOUNT = 256;

// table[0]: Caps Lock and Shift both on or both off; table[1]: exactly one of them on.
// 0: the key gives no character.
struct KeyCharacters {
    char table[2][KEYCODECOUNT];
};
extern const KeyCharacters keycharacters;  // the console's key map
