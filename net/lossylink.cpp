// A link that loses, repeats, reorders and delays datagrams on purpose.
#include "net/lossylink.h"

#include <cstdlib>
#include <cstring>

// Imitates a bad connection with a seeded generator, so that the same seed and the same calls give
// the same losses. startlink sets up a link, linkput loses, stores or doubles a datagram, and
// linktake hands back one whose due time link.now has reached. readnetloss and drawnetloss apply
// the same kind of draw to a percentage and seed of their own.
int32_t netlosspercent = 0;
uint32_t netlossseed = 1;

// Seed 1 becomes 1103527590 and gives 16838, its bits 16 to 30; in chance, 16838 % 100 = 38 counts
// as a hit from 39 percent up.
int32_t linkrandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFF);
}

static bool chance(uint32_t& seed, int32_t percent) { return linkrandom(seed) % 100 < percent; }

void startlink(LossyLinkRec& link, uint32_t seed, int32_t losspercent, int32_t duplicatepercent,
               int32_t reorderpercent, int32_t maximumdelay) {
    link.seed = seed;
    link.losspercent = losspercent;
    link.duplicatepercent = duplicatepercent;
    link.reorderpercent = reorderpercent;
    link.maximumdelay = maximumdelay;
    link.now = 0;
    link.count = 0;
}

static void enqueue(LossyLinkRec& link, const uint8_t* bytes, int32_t length) {
    if (link.count >= LINKCAPACITY || length <= 0 || length > DATAGRAMLIMIT) return;
    LinkDatagramRec& entry = link.inflight[link.count++];
    std::memcpy(entry.bytes, bytes, static_cast<size_t>(length));
    entry.length = length;
    entry.due = link.now + (link.maximumdelay > 0 ? linkrandom(link.seed) % (link.maximumdelay + 1) : 0);
}

void linkput(LossyLinkRec& link, const uint8_t* bytes, int32_t length) {
    if (chance(link.seed, link.losspercent)) return;
    enqueue(link, bytes, length);
    if (chance(link.seed, link.duplicatepercent)) enqueue(link, bytes, length);
}

int32_t linktake(LossyLinkRec& link, uint8_t out[DATAGRAMLIMIT]) {
    int32_t chosen = -1;
    for (int32_t k = 0; k < link.count; k++) {
        if (link.inflight[k].due > link.now) continue;
        if (chosen < 0) chosen = k;
        // A hit passes over the current choice, but it stays chosen unless a later entry is due as
        // well.
        if (!chance(link.seed, link.reorderpercent)) break;
        chosen = k;
    }
    if (chosen < 0) return 0;
    const int32_t length = link.inflight[chosen].length;
    std::memcpy(out, link.inflight[chosen].bytes, static_cast<size_t>(length));
    link.count--;
    // The last entry fills the gap, so the array does not stay in the order of sending.
    if (chosen != link.count) link.inflight[chosen] = link.inflight[link.count];
    return length;
}

void readnetloss(uint32_t seed) {
    netlosspercent = 0;
    netlossseed = seed | 1;
    const char* text = std::getenv("TORVEX_NETLOSS");
    if (!text) return;
    const int32_t percent = std::atoi(text);
    // At 100 every draw is a hit, because the remainder in chance is at most 99.
    netlosspercent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

bool drawnetloss() { return chance(netlossseed, netlosspercent); }
