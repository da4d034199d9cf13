// The integer square root: a shift word picks how far to scale the argument into the root
// table's 4096 entries and how far to scale the root back.
#include "geometry/squareroot.h"

#include "world/tables.h"

int32_t intsqrt(uint32_t x) {
    const uint16_t shifts =
        x > 0xFFFFFF ? sqrtshifttable[4096 + (x >> 24)] : sqrtshifttable[x >> 12];
    const uint32_t index = x >> (shifts & 31);
    return static_cast<int32_t>(sqrtroottable[index] >> ((shifts >> 8) & 31));
}
