// The main loop, the move sampler and one world tick.
#pragma once

#include <cstdint>

constexpr int32_t TICKSPERMOVE = 3;       // timer ticks per sampled move and per world tick
constexpr int32_t FRACTIONPERTICK = 21845;  // 65535 / TICKSPERMOVE: the drawing fraction per tick

extern int32_t gameclock;       // world time in timer ticks: +3 per world tick; 0 at level start
extern int32_t inputclock;      // timer tick up to which moves have been sampled: +3 per move
extern int32_t lastsampletick;  // tickcount when the newest moves were queued
extern int32_t worldticks;      // world ticks run since start-up, never reset
extern bool samplingenabled;    // gameservice samples only while set
extern int16_t gamestarted;     // 0 while players join, 1 once joining is closed
extern bool typingmessage;      // a chat line is being typed: hot keys are ignored

// Samples one move for every player when the timer is 3 ticks past the last sample. Never
// changes the world; called from drawing and between drawing batches.
void gameservice();
// Whether the sampler must wait although a move is due: the queue is full, or on the master a
// slave's channel is full or a queued move hands the master role over.
bool samplewaits();
// Queues the move just read into localmove: alone, or as the master's broadcast, or sent to the
// master by a slave.
void queuesampledmove();
// Advances the world by exactly one tick, taking one queued move of every player.
void runtick();
// The drawing fraction in 16.16 fixed point between the last two ticks: 0 right after a
// sample, 65535 three timer ticks later and never more, however late the frame comes.
int32_t interpolationfraction(int32_t now, int32_t lastsample);
// Runs the loop until Escape is held (a closed window or a quit sets it), then the shut-down
// sequence; returns 0.
int runmainloop();
// The shut-down sequence, in its fixed order.
void shutdowngame();
