// The list of players, ordered by the identifiers the host gave them; the transport builds it
// while players join and the game walks it.
#pragma once

#include <cstdint>
#include <cstring>

constexpr int MAXPLAYERS = 16;  // player slots; player numbers are 0 .. MAXPLAYERS - 1

extern int16_t firstplayer;             // head of the list; -1 while empty; the master in a net game
extern int16_t nextplayer[MAXPLAYERS];  // next player in the list, -1 after the last
extern int16_t playercount;             // players in the list
extern int16_t localplayer;             // driven by this machine's controls

// The list as it was last walked, with the links it was walked from: while firstplayer and
// nextplayer still hold those links it is the list's order, and the transport, which looks at
// the order for every datagram, need not walk again.
static_assert(MAXPLAYERS * sizeof(int16_t) == 4 * sizeof(uint64_t));
struct PlayerOrderRec {
    int16_t walkedfirst;              // firstplayer at the walk; NOTWALKED before any
    int16_t walkednext[MAXPLAYERS];   // nextplayer at the walk
    int16_t order[MAXPLAYERS];        // the players from firstplayer on
    int8_t place[MAXPLAYERS];         // each player's index in order (his first), -1 when not listed
    int32_t count;
};
constexpr int16_t NOTWALKED = -2;

extern PlayerOrderRec listorder;

// Fills `order` with the listed players from firstplayer on and returns how many there are.
// The walk stops after MAXPLAYERS steps or at a number outside the slots, so a damaged list
// (from a saved game, say) cannot make a loop over the players run forever.
int playerorder(int16_t order[MAXPLAYERS]);
// Walks the list into listorder.
void walklist();
// The list's order as playerorder gives it, walked again only when the links have changed.
inline const PlayerOrderRec& currentorder() {
    // The links compared as four 64-bit words: every datagram asks.
    uint64_t walked[4], now[4];
    std::memcpy(walked, listorder.walkednext, sizeof walked);
    std::memcpy(now, nextplayer, sizeof now);
    const uint64_t changed = (walked[0] ^ now[0]) | (walked[1] ^ now[1]) | (walked[2] ^ now[2]) | (walked[3] ^ now[3]);
    if (changed != 0 || listorder.walkedfirst != firstplayer) walklist();
    return listorder;
}
// Whether p is a player of the list.
bool listedplayer(int p);
