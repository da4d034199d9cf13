// Fuzzes the tokenizer: any bytes as a script, read with a mix of every token kind.
#include <cstdint>

#include "definitions/symbols.h"
#include "definitions/tokenizer.h"
#include "fuzz/support/scratchdirectory.h"

// Saves the input as a script and reads tokens from it until a reader returns -1 or the step limit
// is reached. After each read it traps if the position went backwards or left the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("tokenizer");
    InDirectory inside(directory);
    if (!writeinput("script.def", data, size)) return 0;
    ScriptRec *script = tokopen("script.def");
    if (script == nullptr) return 0;
    symdefine("known", 5);
    for (unsigned step = 0; step < 100000; step++) {
        int32_t value;
        double real;
        const char *const before = script->position;
        int result = 0;
        // The step alone would cycle through 0, 2, 4, 1, 3; the added input byte lets the input
        // steer the order.
        switch ((step * 7 + (size > 0 ? data[step % size] : 0)) % 5) {
        case 0: result = tokword(script) ? 0 : -1; break;
        case 1: result = tokint(script, &value); break;
        case 2: result = tokdouble(script, &real); break;
        case 3: result = tokstring(script) ? 0 : -1; break;
        case 4: result = toknumorsym(script, &value); break;
        }
        if (script->position < before || script->position > script->text + script->size) __builtin_trap();
        // A result of -1 must mean the whole text was consumed; other results let reading go on.
        if (result == -1 && script->position - script->text < script->size) __builtin_trap();
        if (result == -1) break;
    }
    tokclose(script);
    symclear();
    return 0;
}
