// The join protocol: the host answers requests; a joiner asks and reads the answers.
#pragma once

#include "net/address.h"

// Called with each step the host takes ("got MSG_CMD_JOINGAME", ...); does nothing unless set.
extern void (*jointracehook)(const char* step);

// One step of the join protocol for this machine's role: the host answers one out-of-band
// message; a joiner (until the game starts) reads one packet and one message from the host and
// repeats its request every REQUESTTICKS ticks. 0, or -1 when joining failed (or there is no role).
int servejoinrequests();
// Whether a map name from the network is a relative path inside the working directory: no
// leading '/', no ".." part, no backslash and only printable characters.
bool safemapname(const char* name);
// Where this machine reaches a player the host named: one the host sees on its own loopback
// runs on the host's machine, so unless that is this machine too he is at the host's address
// (with his own port).
NetAddress addressfromhost(const NetAddress& seenbyhost);
