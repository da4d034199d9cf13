// The script tokenizer: loading a script, skipping blanks and comments, and reading its tokens.
#include "definitions/tokenizer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "definitions/symbols.h"
#include "resources/groupfiles.h"

namespace {

// Loads a script whole and hands out its tokens by moving one position forward through the text.
// The readers first pass blanks and comments with tokskip, directly or through tokword, then
// consume their token. Words and strings are terminated inside the text itself, which overwrites
// it, so a script can be read only once. The line count rises wherever a line feed is consumed, so
// code that moves the position must either count it or leave it for tokskip.
bool atend(const ScriptRec *script) { return script->position - script->text >= script->size; }

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The 99 exceeds every base in use, so any other character, the zero terminator included, ends a
// number.
int digitvalue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Converts a C integer from `from` (sign, then "0x" hexadecimal, a leading "0" octal or decimal);
// returns where the number ends, or `from` when there is none. The value wraps to 32 bits.
const char *parseinteger(const char *from, int base, int32_t *value) {
    const char *at = from;
    bool negative = false;
    if (*at == '+' || *at == '-') negative = *at++ == '-';
    if (base == 0) {
        // The prefix counts only with a hexadecimal digit after it: "0xg" is read as octal 0
        // ending at the x, which tokint then reports as -2.
        if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X') && digitvalue(at[2]) < 16) {
            base = 16;
            at += 2;
        } else {
            base = at[0] == '0' ? 8 : 10;
        }
    }
    // Returns the start even after a sign, so a lone "-" counts as no number and the value stays
    // untouched.
    if (digitvalue(*at) >= base) return from;
    uint32_t magnitude = 0;
    // Unsigned arithmetic makes overflow wrap: 4294967295 comes out as -1.
    for (; digitvalue(*at) < base; ++at) magnitude = magnitude * static_cast<uint32_t>(base) + digitvalue(*at);
    *value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
    return at;
}

// Ends a number read at `end`: accepted when a blank or a zero byte follows, else the rest of the
// word is skipped.
int finishnumber(ScriptRec *script, char *end) {
    // The blank after the number is left unconsumed, so that tokskip counts it if it is a line
    // feed.
    script->position = end;
    if (*end == '\0' || blank(*end)) return 0;
    while (!atend(script) && !blank(*script->position)) script->position++;
    return -2;
}

}  // namespace

ScriptRec *tokopen(const char *filename) {
    const int handle = openresource(filename, 0);
    if (handle < 0) return nullptr;
    const int32_t length = resourcelength(handle);
    auto *script = new (std::nothrow) ScriptRec{};
    char *text = length >= 0 ? static_cast<char *>(std::malloc(static_cast<size_t>(length) + 2)) : nullptr;
    char *name = strdup(filename);
    // One exit serves every failure, since free and delete accept null.
    if (script == nullptr || text == nullptr || name == nullptr ||
        (length > 0 && readresource(handle, text, length) != length)) {
        closeresource(handle);
        delete script;
        std::free(text);
        std::free(name);
        return nullptr;
    }
    closeresource(handle);
    // The zero stops parseinteger and strtod at the end of the text, and gives tokskip a character
    // to look ahead to.
    text[length] = '\0';
    text[length + 1] = '\0';
    *script = {text, length, text, name, 0};
    return script;
}

void tokclose(ScriptRec *script) {
    if (script == nullptr) return;
    std::free(script->text);
    std::free(script->filename);
    delete script;
}

void tokskip(ScriptRec *script) {
    while (!atend(script)) {
        char *at = script->position;
        if (blank(*at)) {
            if (*at == '\n') script->line++;
            script->position++;
        } else if (at[0] == '/' && at[1] == '/') {
            while (!atend(script) && *script->position != '\n') script->position++;
        } else if (at[0] == '/' && at[1] == '*') {
            script->position += 2;
            while (!atend(script) && !(script->position[0] == '*' && script->position[1] == '/')) {
                if (*script->position == '\n') script->line++;
                script->position++;
            }
            // An unclosed comment runs to the end of the text, where there is nothing to step
            // over.
            if (!atend(script)) script->position += 2;
        } else {
            return;
        }
    }
}

char *tokword(ScriptRec *script) {
    tokskip(script);
    if (atend(script)) return nullptr;
    // Comments are recognised only before a word: "a//b" is one word.
    char *word = script->position;
    while (!atend(script) && !blank(*script->position)) script->position++;
    // A word that ends the text already has its zero after it.
    if (!atend(script)) {
        if (*script->position == '\n') script->line++;
        *script->position++ = '\0';
    }
    return word;
}

int tokint(ScriptRec *script, int32_t *value) {
    tokskip(script);
    if (atend(script)) return -1;
    const char *end = parseinteger(script->position, 0, value);
    return finishnumber(script, script->position + (end - script->position));
}

int tokdouble(ScriptRec *script, double *value) {
    tokskip(script);
    if (atend(script)) return -1;
    char *end = script->position;
    *value = std::strtod(script->position, &end);
    return finishnumber(script, end);
}

char *tokstring(ScriptRec *script) {
    tokskip(script);
    if (atend(script)) return nullptr;
    const bool quoted = *script->position == '"';
    if (quoted) script->position++;
    char *start = script->position;
    // The output never overtakes the reading position, since each character stored has used up at
    // least one: a\"b takes four characters and stores three.
    char *out = start;
    while (!atend(script)) {
        char c = *script->position++;
        if (c == '\\') {
            // A backslash as the very last character is dropped.
            if (atend(script)) break;
            c = *script->position++;
        } else if (quoted ? c == '"' : blank(c)) {
            if (c == '\n') script->line++;
            break;
        }
        if (c == '\n') script->line++;
        *out++ = c;
    }
    *out = '\0';
    return start;
}

int toknumorsym(ScriptRec *script, int32_t *value) {
    const char *word = tokword(script);
    if (word == nullptr) return -1;
    int32_t number;
    // Base 10 makes "010" ten here, where tokint gives 8. The local number keeps a partial match
    // such as "12ab" from reaching the caller before the symbol lookup.
    const char *end = parseinteger(word, 10, &number);
    if (end != word && *end == '\0') {
        *value = number;
        return 0;
    }
    return symlookup(word, value) ? 0 : -2;
}
