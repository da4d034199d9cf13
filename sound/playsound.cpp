// Playing one effect from the wave bank; silent until the output exists.
#include "sound/playsound.h"

void playsound(const char *name, int32_t pitch, int32_t volume)
{
}

void playsoundmix(const char *name, int32_t pitch, int32_t a, int32_t b)
{
    playsound(name, pitch, (a * b) >> 1);
}
