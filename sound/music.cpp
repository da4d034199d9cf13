// The music stream; silent until the output exists.
#include "sound/music.h"

void musicopen(const char *name)
{
}

void musicplay()
{
}

void musicstop()
{
}
