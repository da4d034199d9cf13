// The console's own commands and its "osdrows" variable.
#include "console/builtins.h"

#include "console/osd.h"
#include "console/symbols.h"
#include "console/textbuffer.h"

// Functions and variables sit on separate lists, both linked through nextofkind, so each loop
// walks just one kind and an empty list prints only its heading.
static int listsymbols(const CommandArgs *args) {
    OSD_PrintText("Symbol listing\n  Functions:\n");
    for (const SymbolRec *symbol = functionlist; symbol; symbol = symbol->nextofkind)
        OSD_PrintText("     %s\n", symbol->name);
    OSD_PrintText("\n  Variables:\n");
    for (const SymbolRec *symbol = variablelist; symbol; symbol = symbol->nextofkind)
        OSD_PrintText("     %s\n", symbol->name);
    return 0;
}

// Needs arguments[0], which is why it is registered with a count of 1. An unknown name is
// reported, yet the result is still 0.
static int help(const CommandArgs *args) {
    const SymbolRec *symbol = findsymbol(args->arguments[0]);
    if (!symbol) {
        OSD_PrintText("Help Error: \"%s\" is not a defined variable or function\n", args->arguments[0]);
    } else if (symbol->kind == SYMBOL_FUNCTION) {
        OSD_PrintText("%s\n", symbol->help);
    } else {
        OSD_PrintText("\"%s\" is a", symbol->name);
        // Completes the article begun above: "a" plus "n integer" gives "an integer", "a" plus "
        // string" gives "a string".
        OSD_PrintText(symbol->type == VARIABLE_INTEGER ? "n integer" : " string");
        OSD_PrintText(" variable\n");
    }
    return 0;
}

// Keeps at least one row and no more than the screen has room for.
static int validaterows(void *candidate) {
    // The value is corrected in place: with maxrows at 20, 50 becomes 20 and -3 becomes 1.
    int32_t *rows = static_cast<int32_t *>(candidate);
    if (*rows <= 0)
        *rows = 1;
    else if (*rows > maxrows)
        *rows = maxrows;
    return 0;
}

void registerbuiltins() {
    OSD_RegisterFunction("listsymbols", 0, "listsymbols: lists all the recognized symbols", listsymbols);
    OSD_RegisterFunction("help", 1, "help: displays help on the named symbol", help);
    // VARIABLE_INTEGER has to agree with the int32_t that validaterows casts to.
    OSD_RegisterVariable("osdrows", VARIABLE_INTEGER, &osdrows, 0, validaterows);
}
