// Handing the master role to the player who claims it with the M key.
#pragma once

#include <cstdint>

constexpr int32_t MASTERMESSAGETICKS = 120;

// End of a tick in a net game: when exactly one player's move claims the master role and he is
// not the first player, he becomes the first (the others keep their order). Every field of the
// next packets is then sent whole, the clocks meet the world clock, the sync positions start
// again and the moves queued beyond this tick are dropped, so that every machine continues from
// the same queue. The message says this machine's place ("Player 1 (Master)").
void checkmasterswitch();
// Whether a queued move not yet run hands the master role over: the master then samples no
// further, so that no move of his goes beyond the change.
bool masterswitchqueued();
