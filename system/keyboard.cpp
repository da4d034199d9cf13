// The key state array, the key queue and key auto-repeat.
#include "system/keyboard.h"

#include "console/osd.h"

uint8_t keystate[KEYCODELIMIT];
uint8_t keyqueue[KEYQUEUEBYTES];
uint8_t keyqueuehead = 0;
uint8_t keyqueuetail = 0;
int32_t repeatkey = -1;
int32_t repeattime = 0;
bool repeating = false;

void queuekeypress(int code) {
    keyqueue[keyqueuehead] = static_cast<uint8_t>(code);
    keyqueue[keyqueuehead + 1] = 1;
    keyqueuehead = static_cast<uint8_t>((keyqueuehead + 2) % KEYQUEUEBYTES);
}

// A press or release that the console's filter passes reaches the game.
static void offerkey(int code, bool pressed) {
    if (OSD_KeyEvent(code, pressed ? 1 : 0) == 0) return;
    keystate[code] = pressed ? 1 : 0;
    if (pressed) queuekeypress(code);
}

void keyboardevent(int code, bool pressed, int32_t nowms) {
    if (code <= 0 || code >= KEYCODELIMIT || code == KEY_DEVICEPAUSE) return;
    offerkey(code, pressed);
    // Repeat follows the last key pressed, whether or not the console took it.
    if (pressed) {
        repeatkey = code;
        repeattime = nowms;
        repeating = false;
    } else if (code == repeatkey) {
        stopautorepeat();
    }
}

void autorepeat(int32_t nowms) {
    if (repeatkey < 0) return;
    // The clock is read modulo one second; the remainder is kept non-negative across a wrap.
    int32_t since = static_cast<int32_t>(static_cast<uint32_t>(nowms) - static_cast<uint32_t>(repeattime));
    int32_t elapsed = ((since % 1000) + 1000) % 1000;
    if (elapsed < (repeating ? REPEATRATEMS : REPEATDELAYMS)) return;
    offerkey(repeatkey, true);
    repeating = true;
    repeattime = nowms;
}

void pausekeyevent() {
    keystate[KEY_PAUSE] = 1;
    queuekeypress(KEY_PAUSE);
}

void stopautorepeat() {
    repeatkey = -1;
    repeating = false;
}
