// The network game's check that every machine computed the same world: one byte per tick (the
// low byte of the random seed once the tick's moves were taken) kept in a ring here, sent by the
// master with its moves and compared by each slave with its own.
#pragma once

#include <cstdint>

constexpr int32_t SYNCRINGBYTES = 256;

// Positions count bytes from the level start (or the last master switch); a byte's place in
// its ring is its position modulo SYNCRINGBYTES.
extern uint8_t localsync[SYNCRINGBYTES];     // this machine's bytes
extern int32_t localsyncwrite;               // position of the next byte of this machine
extern int32_t syncsentposition;             // master: the next byte to send
extern uint8_t receivedsync[SYNCRINGBYTES];  // slave: the master's bytes
extern int32_t receivedsyncwrite;
extern int32_t synccompareposition;          // slave: the next byte to compare

// Non-zero when the last comparison of this machine's sync bytes with the master's found a
// difference; the screen shows "OUT OF SYNC!" while it is set.
extern int32_t syncerrorflag;

// Every position back to 0 (level start, master switch); the flag is kept.
void resetsyncpositions();
// Appends this machine's byte for the tick just started.
void appendlocalsync(uint8_t value);
// Master: the bytes not sent yet, oldest first (at most SYNCRINGBYTES), into `out`; their count.
int32_t unsentsyncbytes(uint8_t out[SYNCRINGBYTES]);
// Master: `count` of them went out.
void marksyncsent(int32_t count);
// Slave: appends the master's bytes, then compares the positions both sides have produced and
// still hold; a nonempty comparison sets the flag to whether any byte differed.
void receivesyncbytes(const uint8_t* bytes, int32_t count);
