// Fuzzes the MD2 model check: any bytes as a model file named by "definemodel"; what passes is
// walked as the renderer walks it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "render/polygon/md2format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Md2Header header{};
    std::string error;
    if (!checkmd2(data, size, header, error)) return 0;
    volatile uint32_t sum = 0;
    for (int32_t f = 0; f < header.framecount; f++) {
        const uint8_t *frame = data + header.frameoffset + static_cast<size_t>(f) * header.framebytes;
        sum = sum + static_cast<uint32_t>(std::strlen(reinterpret_cast<const char *>(frame + 24)));
        for (int32_t v = 0; v < header.vertexcount; v++) sum = sum + frame[MD2FRAMEHEADERBYTES + 4 * v];
    }
    for (int32_t s = 0; s < header.skincount; s++)
        sum = sum + static_cast<uint32_t>(std::strlen(reinterpret_cast<const char *>(data + header.skinoffset + 64 * s)));
    return 0;
}
