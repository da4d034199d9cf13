// The tick timer and the millisecond clock, sampled from SDL's performance counter.
#include "system/timer.h"

#include <SDL.h>

#include "system/startup.h"

// Turns performance counter readings into game ticks, but only when advanceticks is called. Each
// reading is converted to an absolute tick number and compared with lasttick, so fractions of a
// tick are not lost between calls.
int32_t tickcount = 0;
bool timerrunning = false;
int32_t timerrate = 0;
uint64_t timerfrequency = 0;
int64_t lasttick = 0;

int64_t scalecounter(uint64_t counter, uint64_t scale, uint64_t frequency) {
    // Whole seconds and the remainder apart, so that counter * scale never overflows.
    uint64_t seconds = counter / frequency;
    // For counter 2500, scale 120 and frequency 1000, 2 seconds give 240 and the remainder 500
    // gives 60, together 300.
    uint64_t remainder = counter % frequency;
    return static_cast<int64_t>(seconds * scale + remainder * scale / frequency);
}

int starttimer(int32_t rate) {
    // A running timer keeps its old rate; stoptimer must come first to change it.
    if (timerrunning) return 0;
    reportmessage("Initializing timer\n");
    uint64_t frequency = SDL_GetPerformanceFrequency();
    if (frequency == 0) {
        errorbox("Failed fetching timer frequency");
        return -1;
    }
    return starttimerfrom(rate, frequency, SDL_GetPerformanceCounter());
}

int starttimerfrom(int32_t rate, uint64_t frequency, uint64_t counter) {
    if (rate <= 0 || frequency == 0) return -1;
    timerrate = rate;
    timerfrequency = frequency;
    lasttick = scalecounter(counter, static_cast<uint64_t>(rate), frequency);
    timerrunning = true;
    return 0;
}

void advanceticks() {
    if (!timerrunning) return;
    advancetickstocounter(SDL_GetPerformanceCounter());
}

void advancetickstocounter(uint64_t counter) {
    if (!timerrunning) return;
    int64_t passed = scalecounter(counter, static_cast<uint64_t>(timerrate), timerfrequency) - lasttick;
    // Less than a whole tick, or a reading that went back, changes nothing.
    if (passed <= 0) return;
    // Added as unsigned so that a full count wraps instead of overflowing a signed value.
    tickcount = static_cast<int32_t>(static_cast<uint32_t>(tickcount) + static_cast<uint32_t>(passed));
    lasttick += passed;
}

void stoptimer() {
    timerrunning = false;
}

int32_t millisecondsnow() {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    if (frequency == 0) return 0;
    // The value turns negative past 2147483647, after about 24.8 days of counter time.
    return static_cast<int32_t>(
        static_cast<uint64_t>(scalecounter(SDL_GetPerformanceCounter(), 1000, frequency)));
}
