// The console's symbol table: commands and variables in three sorted lists.
#pragma once

#include <cstdint>

#include "console/osd.h"

constexpr int32_t SYMBOL_FUNCTION = 0;
constexpr int32_t SYMBOL_VARIABLE = 1;

// One registered command or variable.
struct SymbolRec {
    const char *name;        // the registering caller's text, not copied
    SymbolRec *next;         // next in the list of all symbols
    SymbolRec *nextofkind;   // next function, or next variable
    int32_t kind;            // SYMBOL_FUNCTION or SYMBOL_VARIABLE
    int32_t minarguments;    // function: fewest arguments it accepts
    int32_t type;            // variable: VARIABLE_INTEGER or VARIABLE_STRING
    const char *help;        // function: its help text
    void *storage;           // variable: the registering caller's storage
    OSD_Handler handler;     // function: its handler
    int32_t signedorsize;    // integer variable: signed flag; string variable: storage bytes
    OSD_Validator validator; // variable: checks and may change a candidate value
};

extern SymbolRec *symbollist;    // all symbols, sorted ignoring case
extern SymbolRec *functionlist;  // functions only, sorted ignoring case
extern SymbolRec *variablelist;  // variables only, sorted ignoring case

// Compares two names with ASCII capitals taken as small letters: <0, 0 or >0.
int comparenames(const char *a, const char *b);

// The symbol of that name, case ignored, or null.
SymbolRec *findsymbol(const char *name);

// Frees every record and empties the lists.
void freesymbols();
