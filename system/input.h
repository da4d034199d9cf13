// The input service: start, stop, capture on focus changes and the device poll.
#pragma once

#include "system/joystick.h"
#include "system/keyboard.h"
#include "system/mouse.h"

extern bool inputstarted;   // startinput succeeded
extern bool inputcaptured;  // capture is on: mouse grabbed and devices read

// Clears the key and mouse state and brings up the keyboard, mouse and joystick; 0 or -1.
int startinput();
void stopinput();
// Turns capture on (only while the window is active) or off; off releases all input.
void captureinput(bool on);
// Whether the mouse is held in relative mode: in use, captured, the window active and the
// console closed (so the pointer is free while the console has the keyboard).
bool wantrelativemouse(bool mouse, bool captured, bool active, bool consoleopen);
// Holds or frees the mouse as wantrelativemouse says; the event pump calls it every time.
void applymousegrab();
// Reports every held key, button and wheel bit as released and clears them.
void releaseallinput();
// The part of a device poll that follows the key and mouse events: joystick, auto-repeat.
// The wheel timers are counted before the events (agewheelbits), so a notch read in this poll
// stays set for 15 further polls.
void polldevices();
