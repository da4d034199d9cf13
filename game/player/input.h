// This machine's controls turned into moves: the speed accumulators and the key codes read.
#pragma once

#include <cstdint>

// Set-1 key codes the game reads directly (the configurable ones come from "game.cfg").
constexpr int KEYCODE_NUMBERONE = 0x02;  // 1 .. 8 are 0x02 .. 0x09
constexpr int KEYCODE_BACKSPACE = 0x0E;
constexpr int KEYCODE_TAB = 0x0F;
constexpr int KEYCODE_P = 0x19;
constexpr int KEYCODE_ROLLLEFT = 0x1A;   // [
constexpr int KEYCODE_ROLLRIGHT = 0x1B;  // ]
constexpr int KEYCODE_ENTER = 0x1C;
constexpr int KEYCODE_APOSTROPHE = 0x28;
constexpr int KEYCODE_LEFTSHIFT = 0x2A;
constexpr int KEYCODE_V = 0x2F;
constexpr int KEYCODE_M = 0x32;
constexpr int KEYCODE_RIGHTSHIFT = 0x36;
constexpr int KEYCODE_KEYPADSTAR = 0x37;
constexpr int KEYCODE_LEFTALT = 0x38;
constexpr int KEYCODE_NUMLOCK = 0x45;
constexpr int KEYCODE_KEYPAD7 = 0x47;
constexpr int KEYCODE_KEYPAD8 = 0x48;
constexpr int KEYCODE_KEYPAD9 = 0x49;
constexpr int KEYCODE_KEYPADMINUS = 0x4A;
constexpr int KEYCODE_KEYPAD4 = 0x4B;
constexpr int KEYCODE_KEYPAD5 = 0x4C;
constexpr int KEYCODE_KEYPAD6 = 0x4D;
constexpr int KEYCODE_KEYPADPLUS = 0x4E;
constexpr int KEYCODE_KEYPAD1 = 0x4F;
constexpr int KEYCODE_KEYPAD2 = 0x50;
constexpr int KEYCODE_KEYPAD0 = 0x52;
constexpr int KEYCODE_KEYPADDOT = 0x53;
constexpr int KEYCODE_KEYPADENTER = 0x9C;
constexpr int KEYCODE_KEYPADSLASH = 0xB5;
constexpr int KEYCODE_RIGHTALT = 0xB8;

// Accumulated speeds of the local player: keys add to them, every sample decays them.
extern int32_t localforwardspeed;
extern int32_t localstrafespeed;
extern int32_t localturnspeed;
// The same for the second player on this machine, on the numeric keypad.
extern int32_t secondforwardspeed;
extern int32_t secondstrafespeed;
extern int32_t secondturnspeed;
extern int32_t secondweapon;           // the second local player's weapon, 0..2
extern int32_t localweapon;            // the local weapon selection, 0..7
extern int16_t previousmousebuttons;   // mouse buttons at the last sample
extern int32_t localroll;               // view roll 0..2047, back to 0 by the shorter way
extern int32_t previouslocalroll;       // its value at the previous sample

// Fills localmove from the held keys and the mouse; handles the chat line and display keys.
void readlocalinput();

// Builds the second local player's move from the numeric keypad into secondlocalmove.
void readsecondlocalinput();
