// The players of a network game as the transport knows them: address, identifier and channel.
#pragma once

#include <cstdint>

#include "net/address.h"
#include "net/channel.h"
#include "net/playerlist.h"

extern PeerRec netpeers[MAXPLAYERS];  // indexed by player number
extern int32_t netidentifier;         // this machine's identifier; -1 until the host gave one
extern uint64_t peerkeys[MAXPLAYERS]; // addresskey of each player's address, for findpeer

// The players by their keys, for findpeer: a key's hash gives its first place here, the next
// places follow when that one is taken. Built whenever a key changes.
constexpr int32_t PEERTABLESIZE = 64;
struct PeerTableRec {
    int8_t players[PEERTABLESIZE];  // -1: empty
    bool unique;                    // no two players have the same key: the table gives the one
};
extern PeerTableRec peertable;

// Every player's channel back to its start, with no address.
void resetpeers();

// Adds a player with the address `name` resolves to (nullptr: no address known), then sorts
// the list by identifier and makes the player with this machine's identifier the local one.
// -1 when the name does not resolve; see addpeeraddress for the other refusals.
int addpeer(const char* name, int32_t identifier);
// The same with an address (nullptr or kind ADDRESS_NONE: none). A player's number is his
// identifier, so that every machine numbers the players alike: -1 for an identifier outside
// 0 .. MAXPLAYERS - 1 or one already listed.
int addpeeraddress(const NetAddress* address, int32_t identifier);
// Copies out the player's address and identifier, each when asked; -1 when nothing was asked
// or p is not a player.
int peeraddress(int p, NetAddress* address, int32_t* identifier);
// The listed player with this address, or -1.
int findpeer(const NetAddress& address);
