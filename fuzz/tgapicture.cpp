// Fuzzes the TGA decoder: any bytes decoded into a small clip at an offset, and their size read.
#include "fuzz/support/picturetarget.h"
#include "pictures/tga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzpicturedecoder(decodetga, data, size);
    return 0;
}
