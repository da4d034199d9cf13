// Fuzzes the BMP decoder: any bytes decoded into a small clip at an offset, and their size read.
#include "fuzz/support/picturetarget.h"
#include "pictures/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzpicturedecoder(decodebmp, data, size);
    return 0;
}
