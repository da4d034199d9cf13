// The key state array, the key queue and key auto-repeat.
#pragma once

#include <cstdint>

constexpr int KEYCODELIMIT = 256;       // set-1 scan codes, E0-prefixed keys at 0x80 + code
constexpr int KEYQUEUEBYTES = 64;       // 32 pairs of (key code, state)
constexpr int KEY_ESCAPE = 0x01;
constexpr int KEY_PAUSE = 0x59;         // delivered once on release; the reader clears it
constexpr int KEY_DEVICEPAUSE = 0xC5;   // the input device's own Pause code, ignored
constexpr int32_t REPEATDELAYMS = 250;  // first repeat of a held key
constexpr int32_t REPEATRATEMS = 30;    // every further repeat

extern uint8_t keystate[KEYCODELIMIT];   // 1 while the key is held
extern uint8_t keyqueue[KEYQUEUEBYTES];  // ring of presses (code, 1), oldest unread overwritten
extern uint8_t keyqueuehead;             // next write position, even, advanced by 2 mod 64
extern uint8_t keyqueuetail;             // the reader's position, advanced by the reader
extern int32_t repeatkey;                // key code that auto-repeats, or -1
extern int32_t repeattime;               // millisecondsnow of the press or of the last repeat
extern bool repeating;                   // the repeat key has passed its first delay

// A key event from the keyboard: through the console's filter into keystate and keyqueue,
// and into auto-repeat. `nowms` is millisecondsnow at the event.
void keyboardevent(int code, bool pressed, int32_t nowms);
// Offers the repeat key again when its delay has passed at `nowms`.
void autorepeat(int32_t nowms);
// The Pause key's release: keystate[0x59] and a queued press, never a release.
void pausekeyevent();
// Appends (code, 1) to keyqueue.
void queuekeypress(int code);
// Stops auto-repeat.
void stopautorepeat();
