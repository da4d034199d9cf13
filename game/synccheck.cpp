// State of the network game's sync check.
#include "game/synccheck.h"

int32_t syncerrorflag;
