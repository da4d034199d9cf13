// Fuzzes the CEL decoder: any bytes decoded into a small clip at an offset, and their size read.
#include "fuzz/support/picturetarget.h"
#include "pictures/cel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzpicturedecoder(decodecel, data, size);
    return 0;
}
