// The joystick's immediate state.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int JOYSTICKAXISLIMIT = 8;  // X, Y, Z, RX, RY, RZ, Slider 0, Slider 1
constexpr int JOYSTICKHATLIMIT = 4;

extern uint32_t joystickbuttons;                  // bit n while button n + 1 is held
extern int32_t joystickaxes[JOYSTICKAXISLIMIT];   // X, Y, Z centred on 0, the others raw
extern int32_t joystickhats[JOYSTICKHATLIMIT];    // hat directions, -1 when centred or absent
extern uint32_t joystickaxismask;                 // bits 0..11: the axes and hats present
extern SDL_Joystick* joystickdevice;              // the joystick in use, or null
extern int32_t joystickdeadzone;                  // ten-thousandths of the axis range
extern int32_t joysticksaturation;                // ten-thousandths of the axis range

// Opens the last joystick found and logs what it offers; 0, or -1 when there is none.
int openjoystick();
void closejoystick();
// Reads the joystick's state into the arrays above.
void polljoystick();
