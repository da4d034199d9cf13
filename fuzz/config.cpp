// Fuzzes the configuration file reader: any bytes as "game.cfg".
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "sound/config.h"

// Wraps the input in a memory stream, reads it as configuration, then looks up two keys through
// the same stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // fmemopen may refuse a zero length.
    if (size == 0) return 0;
    std::FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (!file) return 0;
    readconfigfile(file);
    char value[8];
    configvalue(file, "keyforward", value, sizeof value);
    configvalue(file, "", value, 1);
    std::fclose(file);
    return 0;
}
