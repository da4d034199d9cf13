// Fuzzes the PNG decoder: any bytes decoded into a small clip at an offset, and their size read.
#include "fuzz/support/picturetarget.h"
#include "pictures/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzpicturedecoder(decodepng, data, size);
    return 0;
}
