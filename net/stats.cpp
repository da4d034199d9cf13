// What the transport counts, and its summary.
#include "net/stats.h"

#include <cstdio>

#include "net/peers.h"
#include "net/transport.h"

// Holds the transport's running counts, which start at zero and are not reset here, and prints
// them.
NetStatsRec netstats;

void printnetstats() {
    std::printf("Networking statistics summary\n");
    // stopmultiplayer calls this before it clears networkon and cuts the list, so the players can
    // still be named; with the network off only the counts are printed.
    if (networkon) {
        int16_t order[MAXPLAYERS];
        const int count = playerorder(order);
        for (int k = 0; k < count; k++) {
            char text[64];
            formataddress(netpeers[order[k]].address, text, sizeof text);
            std::printf("Player %d: %s\n", order[k], text);
        }
    }
    std::printf("TX Bytes/Packets/Errors:  %d/%d/%d\nRX Bytes/Packets/Errors:  %d/%d/%d\n", netstats.sentbytes,
                netstats.sentpackets, netstats.senderrors, netstats.receivedbytes, netstats.receivedpackets,
                netstats.receiveerrors);
    if (netstats.refusedpackets > 0) std::printf("Packets refused for a full window:  %d\n", netstats.refusedpackets);
    std::fflush(stdout);
}
