// Registration of console commands and variables, and name lookup.
#include "console/symbols.h"

#include <cstdio>
#include <new>

#include "console/lifecycle.h"

// Keeps one heap record per command or variable, threaded through two sorted lists at once: the
// list of all symbols and the list of its kind. A registration first starts the console if needed,
// then checks the name, its other arguments and duplicates, and only then allocates and links the
// record, so a refusal leaves the lists untouched. Lookups walk the full list with the same
// case-blind comparison that sorts it.
SymbolRec *symbollist = nullptr;
SymbolRec *functionlist = nullptr;
SymbolRec *variablelist = nullptr;

static int lowercase(char c) {
    // Going through unsigned char gives bytes above 127 the same order whether or not plain char
    // is signed.
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}

int comparenames(const char *a, const char *b) {
    for (;; a++, b++) {
        const int difference = lowercase(*a) - lowercase(*b);
        // Equal characters that are both the terminator end the loop with 0. A shorter name sorts
        // first: "osd" against "osdrows" gives 0 - 114, a negative result.
        if (difference != 0 || *a == 0) return difference;
    }
}

SymbolRec *findsymbol(const char *name) {
    for (SymbolRec *symbol = symbollist; symbol; symbol = symbol->next)
        if (comparenames(symbol->name, name) == 0) return symbol;
    return nullptr;
}

void freesymbols() {
    while (symbollist) {
        // The link is read before the record holding it is deleted.
        SymbolRec *next = symbollist->next;
        delete symbollist;
        symbollist = next;
    }
    // These lists thread through the records just deleted, so they are only reset. Names, help
    // texts and storage belong to the callers and are not freed.
    functionlist = nullptr;
    variablelist = nullptr;
}

static const char *kindword(int32_t kind) { return kind == SYMBOL_FUNCTION ? "function" : "variable"; }

static bool isnamecharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The checks every registration passes, in order; prints the refusal to standard output.
static bool acceptablename(const char *name, int32_t kind) {
    const char *word = kindword(kind);
    if (!name) {
        std::printf("OSD_RegisterFunction(): may not register a %s with a null name\n", word);
        return false;
    }
    if (!name[0]) {
        std::printf("OSD_RegisterFunction(): may not register a %s with no name\n", word);
        return false;
    }
    if (static_cast<unsigned char>(name[0]) < '0') {
        std::printf("OSD_RegisterFunction(): illegal character in %s name \"%s\"\n", word, name);
        return false;
    }
    if (name[0] >= '0' && name[0] <= '9') {
        std::printf("OSD_RegisterFunction(): first character of %s name \"%s\" must not be a numeral\n",
                    word, name);
        return false;
    }
    // Catches what the first-character tests let through, such as the '-' in "a-b".
    for (const char *c = name; *c; c++) {
        if (!isnamecharacter(*c)) {
            std::printf("OSD_RegisterFunction(): illegal character in %s name \"%s\"\n", word, name);
            return false;
        }
    }
    return true;
}

static bool notyetdefined(const char *name) {
    const SymbolRec *existing = findsymbol(name);
    if (!existing) return true;
    std::printf("OSD_RegisterFunction(): \"%s\" is already defined as a %s\n", name,
                kindword(existing->kind));
    return false;
}

// `list` points at the link to change, either the head or a record's own link, so inserting at the
// front needs no special case. `link` picks which of the two chains is followed. Adding
// "listsymbols" between "help" and "osdrows" stops at the link that leads to "osdrows".
static void insertsorted(SymbolRec **list, SymbolRec *symbol, SymbolRec *SymbolRec::*link) {
    while (*list && comparenames((*list)->name, symbol->name) < 0) list = &((*list)->*link);
    symbol->*link = *list;
    *list = symbol;
}

static SymbolRec *newsymbol(const char *name, int32_t kind) {
    // The braces zero every field, so those belonging to the other kind stay null or 0.
    SymbolRec *symbol = new (std::nothrow) SymbolRec{};
    if (!symbol) {
        std::printf("OSD_RegisterFunction(): Failed registering %s \"%s\"\n", kindword(kind), name);
        return nullptr;
    }
    symbol->name = name;
    symbol->kind = kind;
    // The name must be set by now, since sorting reads it. The record is already in both lists
    // when the caller fills in the remaining fields.
    insertsorted(&symbollist, symbol, &SymbolRec::next);
    insertsorted(kind == SYMBOL_FUNCTION ? &functionlist : &variablelist, symbol, &SymbolRec::nextofkind);
    return symbol;
}

int OSD_RegisterFunction(const char *name, int minarguments, const char *help, OSD_Handler handler) {
    if (!osdstarted) OSD_Start();
    if (!acceptablename(name, SYMBOL_FUNCTION)) return -1;
    if (!handler) {
        std::printf("OSD_RegisterFunction(): may not register a null function\n");
        return -1;
    }
    // Names are shared between both kinds and ignore case, so a command "Help" is refused when a
    // variable "help" exists.
    if (!notyetdefined(name)) return -1;

    SymbolRec *symbol = newsymbol(name, SYMBOL_FUNCTION);
    if (!symbol) return -1;
    // A negative minimum is stored as 0.
    symbol->minarguments = minarguments < 0 ? 0 : minarguments;
    symbol->help = help ? help : "(no description for this function)";
    symbol->handler = handler;
    return 0;
}

int OSD_RegisterVariable(const char *name, int type, void *storage, int signedorsize,
                         OSD_Validator validator) {
    if (!osdstarted) OSD_Start();
    if (!acceptablename(name, SYMBOL_VARIABLE)) return -1;
    if (type != VARIABLE_INTEGER && type != VARIABLE_STRING) {
        std::printf("OSD_RegisterFunction(): unrecognised variable type for \"%s\"\n", name);
        return -1;
    }
    if (!storage) {
        std::printf("OSD_RegisterFunction(): may not register a null variable\n");
        return -1;
    }
    // An assignment keeps size - 1 characters and a terminator: no room at all is unusable.
    if (type == VARIABLE_STRING && signedorsize < 1) {
        std::printf("OSD_RegisterFunction(): string variable \"%s\" has no storage\n", name);
        return -1;
    }
    if (!notyetdefined(name)) return -1;

    SymbolRec *symbol = newsymbol(name, SYMBOL_VARIABLE);
    if (!symbol) return -1;
    symbol->type = type;
    symbol->storage = storage;
    symbol->signedorsize = signedorsize;
    // A variable registered without a validator gets the one that accepts everything, so this
    // field is not null.
    symbol->validator = validator ? validator : OSD_ValidateAny;
    return 0;
}

int OSD_ValidateAny(void *candidate) { return 0; }

int OSD_ValidateBoolean(void *candidate) {
    int32_t *value = static_cast<int32_t *>(candidate);
    // Both 5 and -5 become 1, and 0 stays 0. The change is made in the caller's candidate.
    if (*value != 0) *value = 1;
    return 0;
}
