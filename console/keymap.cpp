// The console's key map: set-1 key codes to characters, plain and shifted.
#include "console/keymap.h"

#include <string>

namespace {

struct KeyRun {
    int firstcode;
    const char *plain;
    const char *shifted;
};

// Runs of consecutive codes; the shifted text has the same length as the plain one.
constexpr KeyRun keyruns[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {55, "*", "*"},
    {57, " ", " "},
    {71, "\0\0\0", "789"},
    {74, "-", "-"},
    {75, "\0\0\0", "456"},
    {78, "+", "+"},
    {79, "\0\0\0\0", "1230"},
    {83, ".", "."},
    {181, "/", "/"},
    {1, "\x1b", "\x1b"},
    {14, "\b\t", "\b\t"},
    {28, "\r", "\r"},
    {156, "\r", "\r"},
};

constexpr KeyCharacters buildtables() {
    KeyCharacters tables{};
    for (const KeyRun &run : keyruns) {
        const int length = std::char_traits<char>::length(run.shifted);
        for (int i = 0; i < length; i++) {
            tables.table[0][run.firstcode + i] = run.plain[i];
            tables.table[1][run.firstcode + i] = run.shifted[i];
        }
    }
    return tables;
}

constexpr KeyCharacters builttables = buildtables();
static_assert(builttables.table[1][41] == '~' && builttables.table[0][43] == '\\');
static_assert(builttables.table[0][71] == 0 && builttables.table[1][82] == '0');

}  // namespace

const KeyCharacters keycharacters = builttables;
