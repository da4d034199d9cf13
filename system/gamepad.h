// Gamepads through SDL's game controller layer, plugged in and out at any time: the sticks give
// movement with a dead zone, the buttons and triggers press the game's bound keys.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int GAMEPADLIMIT = 4;            // gamepads open at once
constexpr int32_t GAMEPADDEADZONE = 8192;  // a quarter of a stick's travel, as a gamepad's axes want
constexpr int32_t GAMEPADTRIGGERPRESS = 8192;  // a trigger pulled this far fires
constexpr int32_t GAMEPADSTICKRANGE = 127;     // a stick pushed all the way gives this much movement

extern SDL_GameController* gamepads[GAMEPADLIMIT];  // the open gamepads, null in unused slots
extern int32_t gamepadforward;   // left stick up (+) and down (-), -127..127, from the last poll
extern int32_t gamepadstrafe;    // left stick left (+) and right (-)
extern int32_t gamepadturn;      // right stick right (+) and left (-)
extern int32_t gamepadweaponstep;  // shoulder presses not yet taken: +1 next weapon, -1 previous
extern uint32_t gamepadpressed;    // the bound controls the sticks' edges and triggers hold, as bits

// A stick's raw value in -32768..32767 as movement: 0 inside the dead zone, then rising evenly
// to GAMEPADSTICKRANGE at the end of its travel.
int32_t stickmovement(int32_t raw);
// Opens the gamepad SDL lists at `deviceindex` (unless it is open already) and logs it.
void opengamepad(int deviceindex);
// Closes the gamepad of this joystick instance, letting go of what it held.
void closegamepad(SDL_JoystickID instance);
void closegamepads();
// A button pressed or released: its bound key goes through the keyboard path.
void gamepadbuttonevent(int button, bool pressed);
// Reads the sticks and triggers of the first open gamepad.
void pollgamepads();
// Lets go of every control a gamepad holds (focus lost, console opened).
void releasegamepads();
// The sticks' movement for one sample; zeros without a gamepad.
void takegamepadmotion(int32_t* forward, int32_t* strafe, int32_t* turn);
// The pending weapon steps, cleared.
int32_t takegamepadweaponstep();
