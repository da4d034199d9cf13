// Keeping the main loop to a frame rate: sleeping, not spinning, when vsync does not hold it,
// and slower still while the window is unfocused or minimised.
#pragma once

#include <cstdint>

constexpr int32_t DEFAULTREFRESHRATE = 60;  // when the display does not say its own
constexpr int32_t UNFOCUSEDFPS = 30;        // frames per second while another window has the focus
constexpr int32_t MINIMISEDFPS = 10;        // while the window is minimised or hidden
constexpr uint64_t WAITSLICEMS = 4;         // longest sleep between two calls of the service

extern int32_t maxfpssetting;       // "maxfps": the most frames per second; 0 the display's refresh rate
extern uint64_t framedeadline;      // counter reading at which the last paced frame was due

// The frame rate to keep: the setting (or the refresh rate), lowered while unfocused or hidden.
int32_t pacingrate(int32_t maxfps, int32_t refreshrate, bool active, bool focused);
// When the next frame is due after one due at `last`: one period later, or `now` when the loop
// has fallen behind by more than that (no burst of frames to catch up).
uint64_t nextframedue(uint64_t last, uint64_t now, uint64_t frequency, int32_t fps);
// Sleeps until the next frame is due, calling `service` (may be null) after every slice of
// sleep; called once per pass of the main loop.
void paceframe(void (*service)());
