// The console's command-line syntax: words, quoting and integer literals.
#include "console/commandline.h"

#include <cctype>

// Copies a quoted word onto itself without its quotes and escapes; returns where reading stopped.
static char *readquotedword(char *from, char **wordend) {
    // Writing in place works because out does not pass in: a plain character moves both by one,
    // while an escape takes two bytes and writes one.
    char *out = from;
    char *in = from;
    // An unescaped semicolon ends the command even inside quotes, so a word that needs one must
    // write it as \;.
    while (*in && *in != '"' && *in != ';') {
        // A backslash directly before the terminator is copied as an ordinary character, which
        // keeps the loop from stepping over the end of the line.
        if (*in == '\\' && in[1]) {
            in++;
            *out++ = *in == 'n' ? '\n' : *in == 'r' ? '\r' : *in;
            in++;
        } else {
            *out++ = *in++;
        }
    }
    *wordend = out;
    return in;
}

int splitcommandline(char *line, char **words, int wordlimit) {
    int count = 0;
    char *at = line;
    while (count < wordlimit) {
        while (*at == ' ') at++;
        if (*at == 0 || *at == ';') break;

        if (*at == '"') {
            char *wordend;
            char *stop = readquotedword(at + 1, &wordend);
            words[count++] = at + 1;
            // This looks at *stop before *wordend is zeroed: in a word without escapes both point
            // at the same byte.
            bool commandends = *stop == 0 || *stop == ';';
            if (*stop == '"') {
                // Whatever follows the closing quote is its separator.
                stop++;
                commandends = *stop == 0 || *stop == ';';
                if (!commandends) stop++;
            }
            *wordend = 0;
            if (commandends) break;
            at = stop;
        } else {
            words[count++] = at;
            while (*at && *at != ' ' && *at != ';') at++;
            // The byte that stopped the scan is judged before the next line overwrites it with the
            // word's terminator.
            const bool commandends = *at != ' ';
            if (*at) *at++ = 0;
            if (commandends) break;
        }
    }
    return count;
}

static int digitvalue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 lies above both bases and letters past F give 16 or more, so one comparison with the base
    // ends a number at a foreign character.
    return 99;
}

bool parseinteger(const char *text, bool issigned, int32_t *value) {
    const char *at = text;
    while (std::isspace(static_cast<unsigned char>(*at))) at++;
    bool negative = false;
    if (*at == '+' || *at == '-') negative = *at++ == '-';

    int base = 10;
    // The prefix counts only with a hexadecimal digit behind it. A bare "0x" goes to the octal
    // case, reads 0, stops at the x and is refused.
    if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X') && digitvalue(at[2]) < 16) {
        base = 16;
        at += 2;
    } else if (at[0] == '0') {
        // The zero itself is not skipped, so "0" still has a digit to read, while "08" stops at
        // the 8 and fails.
        base = 8;
    }

    const char *digits = at;
    uint64_t magnitude = 0;
    constexpr uint64_t ceiling = uint64_t{1} << 33;  // beyond every 32-bit limit, so no overflow here
    for (; digitvalue(*at) < base; at++) {
        magnitude = magnitude * base + digitvalue(*at);
        if (magnitude > ceiling) magnitude = ceiling;
    }
    if (at == digits || *at != 0) return false;

    if (issigned) {
        // The negative side reaches one further: "-2147483648" is kept exactly, while "2147483648"
        // becomes 2147483647.
        const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
        const int64_t clamped = magnitude > static_cast<uint64_t>(limit) ? limit : static_cast<int64_t>(magnitude);
        *value = static_cast<int32_t>(negative ? -clamped : clamped);
    } else {
        uint32_t result = magnitude > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(magnitude);
        // "-1" turns into 0xFFFFFFFF. A magnitude that was cut to the limit stays there, whatever
        // its sign.
        if (negative && magnitude <= 0xFFFFFFFFu) result = 0u - result;
        *value = static_cast<int32_t>(result);
    }
    return true;
}

int32_t parsedecimalprefix(const char *text) {
    while (*text == ' ' || *text == '\t') text++;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') text++;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        value = value * 10 + (*text - '0');
        // The cap is one above INT32_MAX so that a negative number can reach INT32_MIN; the last
        // line takes that one off again for positive numbers.
        if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
    }
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}
