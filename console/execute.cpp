// OSD_ExecuteLine and OSD_RunPending: running commands and assigning variables.
#include <cstdlib>
#include <cstring>

#include "console/commandline.h"
#include "console/editline.h"
#include "console/osd.h"
#include "console/symbols.h"

// Runs one console line: a private copy is cut into words, the first word is looked up, and the
// symbol found is either called as a function or, as a variable, assigned and printed. The words
// point into that copy, which is freed before OSD_ExecuteLine returns, so a handler must copy what
// it wants to keep. Lines typed by the user arrive through OSD_RunPending, which takes them from
// the history.
static void printhelp(const SymbolRec *function) { OSD_PrintText("%s\n", function->help); }

static void runfunction(const SymbolRec *function, char **words, int wordcount, const char *line) {
    // The arguments start after the command's name; line is the caller's text, still uncut.
    const CommandArgs args{wordcount - 1, words + 1, line};
    // Too few arguments print the help without calling the handler. A handler asks for the same
    // help by returning 1; its other results are ignored.
    if (args.argumentcount < function->minarguments || function->handler(&args) == 1)
        printhelp(function);
}

static void assigninteger(const SymbolRec *variable, char **words, int wordcount) {
    int32_t *storage = static_cast<int32_t *>(variable->storage);
    const bool issigned = variable->signedorsize != 0;
    int32_t candidate;
    // The order matters: candidate has a value only once parseinteger succeeds, and storage
    // changes only after the validator accepts it. A refused value, or none, just prints the
    // present one.
    if (wordcount > 1 && parseinteger(words[1], issigned, &candidate) && variable->validator(&candidate) >= 0)
        *storage = candidate;
    if (issigned)
        OSD_PrintText("%s = %d\n", variable->name, *storage);
    else
        OSD_PrintText("%s = %u\n", variable->name, static_cast<uint32_t>(*storage));
}

static int assignstring(const SymbolRec *variable, char **words, int wordcount) {
    char *storage = static_cast<char *>(variable->storage);
    const int size = variable->signedorsize;
    if (wordcount > 1) {
        char *candidate = static_cast<char *>(std::calloc(size, 1));
        if (!candidate) return -1;
        // The zeroed buffer and the limit of size - 1 keep the last byte zero: a size of 8 holds
        // seven characters, and longer text is cut.
        std::strncpy(candidate, words[1], size - 1);
        if (variable->validator(candidate) >= 0) std::memcpy(storage, candidate, size);
        std::free(candidate);
    }
    OSD_PrintText("%s[%d] = \"%.*s\"\n", variable->name, size, size, storage);
    return 0;
}

int OSD_ExecuteLine(const char *line) {
    const size_t length = std::strlen(line);
    char *work = static_cast<char *>(std::malloc(length + 1));
    if (!work) return -1;
    std::memcpy(work, line, length + 1);
    // One more than the argument limit, for the command's name.
    char *words[ARGUMENTLIMIT + 1];
    const int wordcount = splitcommandline(work, words, ARGUMENTLIMIT + 1);

    int result = 0;
    const SymbolRec *symbol = wordcount > 0 ? findsymbol(words[0]) : nullptr;
    if (wordcount == 0) {
        result = -1;
    } else if (!symbol) {
        OSD_PrintText("Error: \"%s\" is not a defined variable or function\n", words[0]);
        result = -1;
    } else if (symbol->kind == SYMBOL_FUNCTION) {
        runfunction(symbol, words, wordcount, line);
    } else if (symbol->type == VARIABLE_INTEGER) {
        assigninteger(symbol, words, wordcount);
    } else {
        result = assignstring(symbol, words, wordcount);
    }
    std::free(work);
    return result;
}

void OSD_RunPending() {
    const int pending = pendingcount;
    // Cleared before the lines run, so a command that calls OSD_RunPending itself does not start
    // the same lines again.
    pendingcount = 0;
    // The newest line is at index 0, so counting down runs them as entered: three lines go 2, 1,
    // 0.
    for (int i = pending - 1; i >= 0; i--) OSD_ExecuteLine(history[i]);
}
