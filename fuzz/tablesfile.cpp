// Fuzzes "tables.dat": any bytes decoded as the table file, and read through the file layer.

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/scratchdirectory.h"
#include "world/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("tablesfile");
    const InDirectory inside(directory);
    decodetablesfile(data, static_cast<int64_t>(size));
    if (!writeinput("tables.dat", data, size)) return 0;
    readtablesfile();
    return 0;
}
