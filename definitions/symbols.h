// Named numbers defined by a definitions file, shared by every file it includes.
#pragma once

#include <cstdint>

constexpr int32_t SYMBOLSTORESTART = 256;  // first size of the store; it doubles as needed

// Entries one after another: the name with its zero terminator, then its 32-bit value unaligned.
extern uint8_t *symbolstore;
extern int32_t symbolstoresize;
extern int32_t symbolstoreused;

// 1 defined; -1 when the name exists already in any case (the old value stays); 0 when the store
// cannot grow.
int symdefine(const char *name, int32_t value);

// 1 with the value set when the name is defined (case ignored), else 0.
int symlookup(const char *name, int32_t *value);

// Frees the store and empties the table.
void symclear();
