// Keeping the main loop to a frame rate by sleeping.
#include "system/framepacing.h"

#include <SDL.h>

#include <algorithm>

#include "system/events.h"
#include "system/system.h"

// paceframe picks a rate with pacingrate, moves framedeadline on with nextframedue and sleeps up
// to it in short slices. The deadline carries over between calls, so a slightly late frame
// shortens the next wait.
int32_t maxfpssetting = 0;
uint64_t framedeadline = 0;

int32_t pacingrate(int32_t maxfps, int32_t refreshrate, bool active, bool focused) {
    // The limits below only lower the rate: a setting of 5 stays 5 when minimised.
    int32_t rate = maxfps > 0 ? maxfps : refreshrate > 0 ? refreshrate : DEFAULTREFRESHRATE;
    if (!active) rate = std::min(rate, MINIMISEDFPS);
    else if (!focused) rate = std::min(rate, UNFOCUSEDFPS);
    return rate;
}

uint64_t nextframedue(uint64_t last, uint64_t now, uint64_t frequency, int32_t fps) {
    // With frequency 1000, 50 fps and last 100, the period is 20 and due is 120. At now 140 that
    // still stands; at 141 the schedule restarts from 141. The lower limit of 1 avoids dividing by
    // zero.
    const uint64_t period = frequency / static_cast<uint64_t>(std::max(fps, 1));
    const uint64_t due = last + period;
    return due + period < now ? now : due;
}

void paceframe(void (*service)()) {
    int32_t refreshrate = 0;
    SDL_DisplayMode mode;
    if (gamewindow && SDL_GetWindowDisplayMode(gamewindow, &mode) == 0) refreshrate = mode.refresh_rate;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t now = SDL_GetPerformanceCounter();
    framedeadline = nextframedue(framedeadline, now, frequency,
                                 pacingrate(maxfpssetting, refreshrate, appactive, appfocused));
    // In slices shorter than a game tick, so that moves are sampled on time however slow the
    // frames are.
    for (uint64_t at = now; at < framedeadline; at = SDL_GetPerformanceCounter()) {
        const uint64_t milliseconds = (framedeadline - at) * 1000 / frequency;
        SDL_Delay(static_cast<Uint32>(std::min<uint64_t>(milliseconds, WAITSLICEMS)));
        if (service) service();
        // Less than a millisecond is left, so the frame starts slightly early instead of spinning.
        if (milliseconds == 0) break;
    }
}
