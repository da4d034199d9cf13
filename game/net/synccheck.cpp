// State of the network game's sync check.
#include "game/net/synccheck.h"

int32_t syncerrorflag;
