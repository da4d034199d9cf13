// The game's name and version, as shown in the start-up window and the log.
#include "game/version.h"

const char gamename[] = "Halvoric";
const char gameversion[] = "0.1";
