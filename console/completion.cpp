// Tab completion: repeated presses cycle through the names with the prefix in sorted order.
#include "console/completion.h"

#include <cstring>

#include "console/symbols.h"

// The first Tab copies the word at the cursor into the prefix and offers the first symbol that
// matches it; further Tabs go on from the symbol offered last and wrap to the head of the list.
// The prefix stays fixed during a round, because the edit line by then holds the offered name
// instead of what was typed. A null lastoffered marks the start of a new round, so forgetoffer has
// to run on other keys.
char completionprefix[EDITLINELIMIT + 1];
const SymbolRec *lastoffered = nullptr;

void resetcompletion() {
    std::memset(completionprefix, 0, sizeof completionprefix);
    lastoffered = nullptr;
}

void forgetoffer() { lastoffered = nullptr; }

static int wordstartbeforecursor() {
    int start = editcursor;
    while (start > 0 && editline[start - 1] != ' ') start--;
    return start;
}

// Case is ignored for the letters A to Z, and a name shorter than the prefix does not match.
static bool beginswith(const char *name, const char *prefix) {
    for (; *prefix; name++, prefix++) {
        if (!*name) return false;
        char a = *name, b = *prefix;
        if (a >= 'A' && a <= 'Z') a += 'a' - 'A';
        if (b >= 'A' && b <= 'Z') b += 'a' - 'A';
        if (a != b) return false;
    }
    return true;
}

static const SymbolRec *firstmatch(const SymbolRec *from) {
    for (; from; from = from->next)
        if (beginswith(from->name, completionprefix)) return from;
    return nullptr;
}

void completename() {
    const SymbolRec *found;
    if (!lastoffered) {
        const int start = wordstartbeforecursor();
        int end = start;
        while (end < editlength && editline[end] != ' ') end++;
        std::memcpy(completionprefix, editline + start, end - start);
        completionprefix[end - start] = 0;
        // An empty prefix would match every symbol, so Tab on a blank does nothing.
        if (!completionprefix[0]) return;
        found = firstmatch(symbollist);
    } else {
        found = firstmatch(lastoffered->next);
        // When the last offer is the sole match, the search from the head finds it again and the
        // line stays as it is.
        if (!found) found = firstmatch(symbollist);
    }
    if (!found) return;

    const int start = wordstartbeforecursor();
    int length = static_cast<int>(std::strlen(found->name));
    if (start + length > EDITLINELIMIT) length = EDITLINELIMIT - start;
    std::memcpy(editline + start, found->name, length);
    // The line ends after the name, so text that followed the word is dropped.
    editlength = start + length;
    std::memset(editline + editlength, 0, sizeof editline - editlength);
    placewindowatend();
    lastoffered = found;
}
