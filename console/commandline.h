// Splitting console command lines into words and reading numbers from them.
#pragma once

#include <cstdint>

constexpr int ARGUMENTLIMIT = 512;  // arguments kept after the command's name

// Splits `line` in place into at most `wordlimit` words (spaces separate, ";" ends the command,
// a word opening with a double quote runs to the closing one with backslash escapes).
// Returns the number of words; words[i] point into `line`.
int splitcommandline(char *line, char **words, int wordlimit);

// Reads the whole of `text` as a C integer literal with an optional sign (0x hexadecimal, leading 0
// octal, else decimal) into `value`; false when anything is left over. Signed values beyond 32 bits
// stop at the nearest limit, unsigned ones at 0xFFFFFFFF; a minus sign on an unsigned value
// negates it modulo 2^32.
bool parseinteger(const char *text, bool issigned, int32_t *value);

// Reads a signed decimal number at the start of `text` after any blanks, ignoring what follows the
// digits (0 without digits); values beyond 32 bits stop at the nearest limit.
int32_t parsedecimalprefix(const char *text);
