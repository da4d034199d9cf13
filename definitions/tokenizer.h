// The script tokenizer: words, numbers and strings read in place from a whole file in memory.
#pragma once

#include <cstdint>

// One loaded script. The text is followed by two zero bytes that `size` does not count; the
// tokenizer writes terminators into it, so returned words stay valid until tokclose.
struct ScriptRec {
    char *text;
    int32_t size;
    char *position;  // the next character to look at
    char *filename;  // the name the file was opened under, for messages
    int32_t line;    // 0 after loading, +1 for every line feed consumed
};

// Loads a whole file through the file layer; null when it cannot be opened or read, or memory
// runs out (nothing is printed).
ScriptRec *tokopen(const char *filename);
void tokclose(ScriptRec *script);  // a null script is ignored

// Skips blanks (space, tab, carriage return, line feed), "//" line comments and "/* */" comments.
void tokskip(ScriptRec *script);

// The next word (up to a blank, which is consumed), or null at the end of the text.
char *tokword(ScriptRec *script);

// An integer in C notation (sign, "0x" hexadecimal, leading "0" octal, else decimal): 0, -1 at the
// end of the text, or -2 when the word is not wholly a number (the rest of the word is skipped).
int tokint(ScriptRec *script, int32_t *value);

// A decimal floating-point number; results as for tokint.
int tokdouble(ScriptRec *script, double *value);

// A string: quoted (may span lines) or up to the next unescaped blank; a backslash takes the next
// character literally. Null at the end of the text.
char *tokstring(ScriptRec *script);

// A decimal integer or the name of a defined symbol: 0, -1 at the end of the text, -2 for a word
// that is neither.
int toknumorsym(ScriptRec *script, int32_t *value);
