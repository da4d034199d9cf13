// The players of a network game as the transport knows them.
#include "net/peers.h"

// Holds the players' channel records and finds which player an address belongs to. addpeeraddress
// fills the slot numbered by the identifier, stores the address's key in peerkeys, rebuilds the
// hash table and relinks the player list in order of identifier; findpeer then looks keys up in
// that table. The table is derived from peerkeys alone, so a change to a key needs buildpeertable
// after it, or lookups go on using the old places.
PeerRec netpeers[MAXPLAYERS];
int32_t netidentifier = -1;
uint64_t peerkeys[MAXPLAYERS];
PeerTableRec peertable;

// The top 6 bits of the 64-bit product give a place from 0 to 63, which matches the table size
// asserted below.
static int32_t tableplace(uint64_t key) { return static_cast<int32_t>((key * 0x9E3779B97F4A7C15u) >> 58); }
static_assert(PEERTABLESIZE == 64 && PEERTABLESIZE > 2 * MAXPLAYERS);

static void buildpeertable() {
    for (int8_t& player : peertable.players) player = -1;
    peertable.unique = true;
    for (int q = 0; q < MAXPLAYERS; q++) {
        if (peerkeys[q] == 0) continue;
        int32_t place = tableplace(peerkeys[q]);
        // Steps past taken places to a free one, which must exist because the table has more than
        // twice as many places as there are players. A repeated key is still stored, but clearing
        // `unique` sends findpeer to the player list instead.
        for (; peertable.players[place] >= 0; place = (place + 1) % PEERTABLESIZE)
            if (peerkeys[peertable.players[place]] == peerkeys[q]) peertable.unique = false;
        peertable.players[place] = static_cast<int8_t>(q);
    }
}

void resetpeers() {
    for (PeerRec& peer : netpeers) resetpeer(peer);
    for (uint64_t& key : peerkeys) key = 0;
    buildpeertable();
}

// Stable bubble sort of the list by identifier.
static void sortplayers() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int pass = 0; pass < count; pass++)
        for (int k = 0; k + 1 < count - pass; k++)
            if (netpeers[order[k]].identifier > netpeers[order[k + 1]].identifier) {
                const int16_t swap = order[k];
                order[k] = order[k + 1];
                order[k + 1] = swap;
            }
    firstplayer = count > 0 ? order[0] : -1;
    for (int k = 0; k < count; k++) nextplayer[order[k]] = k + 1 < count ? order[k + 1] : -1;
}

int addpeer(const char* name, int32_t identifier) {
    NetAddress address{};
    if (name && resolvehost(name, &address) != 0) return -1;
    return addpeeraddress(&address, identifier);
}

int addpeeraddress(const NetAddress* address, int32_t identifier) {
    // The identifier is also the index into netpeers, so it must be in range and not belong to a
    // listed player, whose channel would be reset below.
    if (identifier < 0 || identifier >= MAXPLAYERS || listedplayer(identifier)) return -1;
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    const int p = identifier;
    resetpeer(netpeers[p]);
    netpeers[p].address = address ? *address : NetAddress{};
    peerkeys[p] = addresskey(netpeers[p].address);
    buildpeertable();
    netpeers[p].identifier = identifier;
    // The new player goes at the tail and is counted before sortplayers runs, since that sorts
    // only the players playerorder gives it.
    nextplayer[p] = -1;
    if (count == 0)
        firstplayer = static_cast<int16_t>(p);
    else
        nextplayer[order[count - 1]] = static_cast<int16_t>(p);
    playercount = static_cast<int16_t>(count + 1);
    sortplayers();
    if (netidentifier >= 0 && listedplayer(netidentifier)) localplayer = static_cast<int16_t>(netidentifier);
    return 0;
}

int peeraddress(int p, NetAddress* address, int32_t* identifier) {
    if (!address && !identifier) return -1;
    if (p < 0 || p >= MAXPLAYERS || !listedplayer(p)) return -1;
    if (address) *address = netpeers[p].address;
    if (identifier) *identifier = netpeers[p].identifier;
    return 0;
}

int findpeer(const NetAddress& address) {
    const uint64_t key = addresskey(address);
    if (key == 0) return -1;
    const PlayerOrderRec& walked = currentorder();
    if (peertable.unique) {
        for (int32_t place = tableplace(key); peertable.players[place] >= 0; place = (place + 1) % PEERTABLESIZE) {
            const int q = peertable.players[place];
            // A key can be in the table while its slot is not in the player list; the address then
            // counts as unknown.
            if (peerkeys[q] == key) return walked.place[q] >= 0 ? q : -1;
        }
        return -1;
    }
    // With a key twice, the first of them in the list.
    for (int32_t k = 0; k < walked.count; k++)
        if (peerkeys[walked.order[k]] == key) return walked.order[k];
    return -1;
}
