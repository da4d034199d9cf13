// Processor identification for the pixel-routine variants.
#include "render/classic/cpuvariants.h"

#include "world/engine.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

// Asks the processor which pixel-routine variants it can run; both flags are cleared first, so
// every early return leaves the plain routines chosen.
bool p6variants = false;
bool widevariants = false;

void selectcpuvariants() {
    p6variants = false;
    widevariants = false;
    if (!optimisedroutines) return;
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0 || eax < 1) return;
    __get_cpuid(1, &eax, &ebx, &ecx, &edx);
    // Bits 8 to 11 hold the family: 0x6F2 gives 6.
    p6variants = ((eax >> 8) & 15) >= 6;
    __builtin_cpu_init();
    widevariants = __builtin_cpu_supports("avx2");
#endif
}
