// Adler-32 in runs short enough that the sums cannot overflow before the modulo.
#include "pictures/adler32.h"

#include <algorithm>

uint32_t adler32(const uint8_t* bytes, size_t length) {
    uint32_t a = 1, b = 0;
    while (length > 0) {
        const size_t run = std::min<size_t>(length, 5552);  // no overflow before the modulo
        for (size_t i = 0; i < run; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        bytes += run;
        length -= run;
    }
    return b << 16 | a;
}
