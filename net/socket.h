// The one non-blocking UDP socket of the transport.
#pragma once

#include <cstdint>

#include "net/address.h"

constexpr int32_t DEFAULTNETPORT = 19014;

extern int netsocket;      // the socket, -1 while closed
extern int32_t netport;    // the UDP port the socket is bound to and names without a port use

// Creates the socket if there is none, makes it non-blocking and binds it to every local
// address at netport. 0, or -1 with the socket closed again.
int opennetsocket();
// Shuts the socket down in both directions and closes it.
void closenetsocket();
// Sends one datagram; false when the socket refused it.
bool socketsend(const NetAddress& to, const uint8_t* data, int32_t length);
// Takes one waiting datagram of at most `size` bytes into `buffer`: its length (longer ones
// come back as size + 1, cut) and its sender, or -1 when nothing waits.
int32_t socketreceive(uint8_t* buffer, int32_t size, NetAddress* from);
// Waits up to `milliseconds` for a datagram to arrive; true when one waits.
bool socketwait(int32_t milliseconds);
