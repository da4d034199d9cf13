// A link that loses, repeats, reorders and delays datagrams on purpose, from a seeded random
// source: tests run the channel over it in one process, and TORVEX_NETLOSS makes the real
// socket lose outgoing datagrams the same way.
#pragma once

#include <cstdint>

#include "net/datagram.h"

constexpr int LINKCAPACITY = 1024;  // datagrams in flight; more are lost

struct LinkDatagramRec {
    uint8_t bytes[DATAGRAMLIMIT];
    int32_t length;
    int32_t due;  // link time at which it may arrive
};

struct LossyLinkRec {
    uint32_t seed;
    int32_t losspercent, duplicatepercent, reorderpercent;
    int32_t maximumdelay;  // link time units
    int32_t now;
    LinkDatagramRec inflight[LINKCAPACITY];
    int32_t count;
};

// The next value 0 .. 32767 of a seeded generator (not the world's).
int32_t linkrandom(uint32_t& seed);
void startlink(LossyLinkRec& link, uint32_t seed, int32_t losspercent, int32_t duplicatepercent,
               int32_t reorderpercent, int32_t maximumdelay);
// Puts a datagram on the link, perhaps losing or doubling it.
void linkput(LossyLinkRec& link, const uint8_t* bytes, int32_t length);
// Takes a datagram that is due (with reordering, not always the oldest): its length, or 0.
int32_t linktake(LossyLinkRec& link, uint8_t out[DATAGRAMLIMIT]);

// Percentage of the socket's outgoing datagrams lost on purpose (0: none), from TORVEX_NETLOSS.
extern int32_t netlosspercent;
extern uint32_t netlossseed;
// Reads TORVEX_NETLOSS ("percent"); seeds the loss with `seed`.
void readnetloss(uint32_t seed);
// Draws from the loss source whether a datagram is lost at netlosspercent.
bool drawnetloss();
// Whether the next outgoing datagram is to be lost.
inline bool losenextdatagram() { return netlosspercent > 0 && drawnetloss(); }
