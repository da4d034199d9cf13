// The symbol table: a growing byte store searched from its first entry.
#include "definitions/symbols.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

// Keeps named numbers as packed entries in one heap block. Both defining and looking up walk the
// entries from offset 0 up to symbolstoreused, so the cost grows with the table. A define appends
// at that offset, and symclear returns all three variables to their starting state.
uint8_t *symbolstore = nullptr;
int32_t symbolstoresize = 0;
int32_t symbolstoreused = 0;

int symdefine(const char *name, int32_t value) {
    int32_t existing;
    if (symlookup(name, &existing)) return -1;
    const size_t length = std::strlen(name) + 1;
    const int64_t needed = static_cast<int64_t>(symbolstoreused) + static_cast<int64_t>(length) + 4;
    if (needed > symbolstoresize) {
        // With 256 bytes of which 250 are used, "pistol" takes 7 + 4 bytes, so 261 are needed and
        // the size becomes 512.
        int64_t size = symbolstoresize > 0 ? symbolstoresize : SYMBOLSTORESTART;
        while (size < needed) size *= 2;
        if (size > INT32_MAX) return 0;
        auto *grown = static_cast<uint8_t *>(std::realloc(symbolstore, static_cast<size_t>(size)));
        // A failed realloc keeps the old block, so the existing entries survive.
        if (grown == nullptr) return 0;
        symbolstore = grown;
        symbolstoresize = static_cast<int32_t>(size);
    }
    std::memcpy(symbolstore + symbolstoreused, name, length);
    std::memcpy(symbolstore + symbolstoreused + length, &value, 4);
    symbolstoreused += static_cast<int32_t>(length) + 4;
    return 1;
}

int symlookup(const char *name, int32_t *value) {
    for (int32_t at = 0; at < symbolstoreused;) {
        const char *entry = reinterpret_cast<const char *>(symbolstore + at);
        const size_t length = std::strlen(entry) + 1;
        if (strcasecmp(entry, name) == 0) {
            // memcpy, because the value can sit at any byte offset.
            std::memcpy(value, symbolstore + at + length, 4);
            return 1;
        }
        at += static_cast<int32_t>(length) + 4;
    }
    return 0;
}

void symclear() {
    std::free(symbolstore);
    symbolstore = nullptr;
    symbolstoresize = 0;
    symbolstoreused = 0;
}
