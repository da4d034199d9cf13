// Mouse motion, buttons and the wheel bits.
#pragma once

#include <cstdint>

constexpr int MOUSE_WHEELTOWARD = 16;   // wheel rolled toward the user
constexpr int MOUSE_WHEELAWAY = 32;     // wheel rolled away
constexpr int WHEELHOLDPOLLS = 16;      // a wheel bit is cleared on the 16th poll after its notch

extern bool mouseinuse;           // set by startmouse
extern int16_t mousedx, mousedy;  // pending motion not yet taken
extern int16_t mousebits;         // bits 0..3 buttons, 4 and 5 the wheel
extern int32_t wheeltimer[2];     // polls since the toward and away notches; 0 when idle

// Once: logs and sets mouseinuse. Returns 0.
int startmouse();
// The pending motion while input is captured (then cleared), else zeros.
void takemousedelta(int16_t* dx, int16_t* dy);
// mousebits while input is captured, else 0.
int16_t mousebuttons();

// Mouse events. Motion adds to the pending delta (held at the int16 range) until the game takes
// it, so no movement is lost between two samples.
void mousemotionevent(int32_t dx, int32_t dy);
void mousewheelevent(int32_t amount);
void mousebuttonevent(int button, bool pressed);
// Counts the wheel timers of one poll and clears a bit on its 16th poll.
void agewheelbits();
// Clears the buttons, the wheel bits and their timers.
void releasemousebuttons();
