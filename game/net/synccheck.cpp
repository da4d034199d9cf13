// The network game's sync check.
#include "game/net/synccheck.h"

// Keeps two byte rings, one for this machine and one for the master, addressed by running
// positions that are masked only on access. Appending does not wait for a reader, so sending and
// comparing each first skip whatever has been overwritten.
uint8_t localsync[SYNCRINGBYTES];
int32_t localsyncwrite = 0;
int32_t syncsentposition = 0;
uint8_t receivedsync[SYNCRINGBYTES];
int32_t receivedsyncwrite = 0;
int32_t synccompareposition = 0;
int32_t syncerrorflag;

static int32_t ringplace(int32_t position) { return position & (SYNCRINGBYTES - 1); }

void resetsyncpositions() {
    localsyncwrite = 0;
    syncsentposition = 0;
    receivedsyncwrite = 0;
    synccompareposition = 0;
}

void appendlocalsync(uint8_t value) {
    localsync[ringplace(localsyncwrite)] = value;
    localsyncwrite++;
}

int32_t unsentsyncbytes(uint8_t out[SYNCRINGBYTES]) {
    // With 300 bytes written and 10 sent, sending resumes at 44, the oldest byte still held.
    if (localsyncwrite - syncsentposition > SYNCRINGBYTES) syncsentposition = localsyncwrite - SYNCRINGBYTES;
    int32_t count = 0;
    for (int32_t position = syncsentposition; position < localsyncwrite; position++)
        out[count++] = localsync[ringplace(position)];
    return count;
}

void marksyncsent(int32_t count) { syncsentposition += count; }

void receivesyncbytes(const uint8_t* bytes, int32_t count) {
    for (int32_t k = 0; k < count; k++) receivedsync[ringplace(receivedsyncwrite++)] = bytes[k];
    // A side more than a ring ahead has overwritten the oldest bytes it produced.
    const int32_t newest = localsyncwrite > receivedsyncwrite ? localsyncwrite : receivedsyncwrite;
    if (synccompareposition < newest - SYNCRINGBYTES) synccompareposition = newest - SYNCRINGBYTES;
    const int32_t end = localsyncwrite < receivedsyncwrite ? localsyncwrite : receivedsyncwrite;
    // With no new position produced by both sides, the flag keeps its earlier result.
    if (synccompareposition >= end) return;
    // Differing bits accumulate through the OR, so later matches in the same batch cannot hide a
    // mismatch.
    int32_t difference = 0;
    for (; synccompareposition < end; synccompareposition++)
        difference |= localsync[ringplace(synccompareposition)] ^ receivedsync[ringplace(synccompareposition)];
    syncerrorflag = difference;
}
