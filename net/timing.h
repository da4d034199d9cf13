// Timing messages: pings are answered at once; replies give a player's round trip and loss.
#pragma once

#include <cstdint>

#include "net/address.h"
#include "net/datagram.h"

constexpr uint8_t TIMING_PING = 1;
constexpr uint8_t TIMING_REPLY = 2;

// Handles an out-of-band timing sub-packet from `sender` (player p, or -1 when not a player).
void handletiming(int p, const NetAddress& sender, const SubPacketRec& sub);
