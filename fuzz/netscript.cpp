// Fuzzes the network script reader and its checks: any bytes as the script named after "-net".
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "game/net/netscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    std::FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (!file) return 0;
    NetScriptRec script;
    readnetscriptwords(file, &script);
    std::fclose(file);
    checknetscript(script);
    return 0;
}
