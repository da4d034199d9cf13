// Starting and stopping the sound output. The output is not built yet: the sound stays off.
#include "sound/sound.h"

bool soundon = false;
bool musicon = false;

void soundstart(int32_t unused, int32_t music, int32_t samplerate)
{
    musicon = music != 0;
}

void soundstop()
{
    soundon = false;
}
