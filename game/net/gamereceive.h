// Reading the in-game packets.
#pragma once

#include <cstdint>

// Reads every waiting in-game packet in a net game and acts on it. On a slave, a call that read
// an even number of the master's move packets (none included) moves inputclock one tick forward
// or back at random, so that its sampling drifts across the master's.
void receivegamepackets();
// Acts on one packet of player `sender`; returns whether it was the master's move packet, taken.
// Packets are believed only from whom they may come: moves from the first player on a slave,
// a slave's move only on the master.
bool handlegamepacket(int sender, const uint8_t* packet, int32_t length);
// Moves the master's packets may still queue before they would overwrite one not yet run.
int32_t queueroom();
