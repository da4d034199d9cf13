// What the transport counts, and the summary printed when the network stops.
#pragma once

#include <cstdint>

struct NetStatsRec {
    int32_t sentbytes, sentpackets, senderrors;
    int32_t receivedbytes, receivedpackets, receiveerrors;
    int32_t refusedpackets;  // reliable packets refused for a full window or ring
};

extern NetStatsRec netstats;

// "Networking statistics summary", each listed player's address while the network is on, and
// the counts, to standard output.
void printnetstats();
