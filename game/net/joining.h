// Starting a network game from the network script: the transport, then hosting or joining
// until every player wanted is there.
#pragma once

#include "game/net/netscript.h"

// Starts the transport for a checked script and runs the joining loop of its role. The net
// game is off afterwards when joining failed or was aborted (Escape or a closed window:
// "Aborting multiplayer game.").
void startnetgame(const NetScriptRec& script);
