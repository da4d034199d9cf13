// Key codes of the console's key filter.
#pragma once

// Key codes the editor acts on (set-1 scan codes, extended keys at 0x80 + code).
constexpr int OSDKEY_ESCAPE = 1;
constexpr int OSDKEY_BACKSPACE = 14;
constexpr int OSDKEY_TAB = 15;
constexpr int OSDKEY_ENTER = 28;
constexpr int OSDKEY_LEFTCTRL = 29;
constexpr int OSDKEY_LEFTSHIFT = 42;
constexpr int OSDKEY_RIGHTSHIFT = 54;
constexpr int OSDKEY_CAPSLOCK = 58;
constexpr int OSDKEY_PADENTER = 156;
constexpr int OSDKEY_RIGHTCTRL = 157;
constexpr int OSDKEY_HOME = 199;
constexpr int OSDKEY_UP = 200;
constexpr int OSDKEY_PAGEUP = 201;
constexpr int OSDKEY_LEFT = 203;
constexpr int OSDKEY_RIGHT = 205;
constexpr int OSDKEY_END = 207;
constexpr int OSDKEY_DOWN = 208;
constexpr int OSDKEY_PAGEDOWN = 209;
constexpr int OSDKEY_INSERT = 210;
constexpr int OSDKEY_DELETE = 211;
