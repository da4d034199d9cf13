// The tick timer and the millisecond clock, sampled from the performance counter.
#pragma once

#include <cstdint>

extern int32_t tickcount;          // game ticks since starttimer; the game and the network write it too
extern bool timerrunning;          // set by starttimer, cleared by stoptimer
extern int32_t timerrate;          // ticks per second asked of starttimer
extern uint64_t timerfrequency;    // counter units per second
extern int64_t lasttick;           // counter converted to ticks at the last whole-tick advance

// Starts the timer at `rate` ticks per second from the performance counter; 0 or -1.
int starttimer(int32_t rate);
// The same with a given counter frequency and reading; tests drive the timer through it.
int starttimerfrom(int32_t rate, uint64_t frequency, uint64_t counter);
// Adds the whole ticks that have passed since the last advance to tickcount.
void advanceticks();
// The same for a given counter reading.
void advancetickstocounter(uint64_t counter);
void stoptimer();

// Milliseconds of the performance counter, truncated to 32 bits.
int32_t millisecondsnow();
// counter * scale / frequency without overflow in the product.
int64_t scalecounter(uint64_t counter, uint64_t scale, uint64_t frequency);
