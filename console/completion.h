// Name completion in the console's edit line.
#pragma once

#include "console/editline.h"
#include "console/symbols.h"

extern char completionprefix[EDITLINELIMIT + 1];  // the word under the cursor when completion began
extern const SymbolRec *lastoffered;              // the symbol the previous Tab put in, or null

// No prefix and no symbol offered.
void resetcompletion();

// Any key but Tab ends a round of completion.
void forgetoffer();

// Tab: puts the next symbol that begins with the prefix in place of the word before the cursor.
void completename();
