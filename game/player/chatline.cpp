// Typing the chat line from the key queue.
#include "game/player/chatline.h"

#include <cstring>

#include "game/loop.h"
#include "game/net/gamepackets.h"
#include "game/player/input.h"
#include "net/transport.h"
#include "system/keyboard.h"

// Edits one line of text from queued key presses and broadcasts it on Enter. starttyping opens the
// session, readchatline then handles one sample per call, and typingmessage is the switch they
// share. The text outlives a session closed with Tab, so reopening continues the draft.
char typedtext[CHATLINELIMIT + 1];
int32_t typedlength = 0;

namespace {

constexpr int LAYOUTKEYS = 128;
constexpr int BACKSPACEREPEAT = 30;  // the held Backspace's key state at which it repeats
// From a state of 1 the ramp gives 4, 7 and so on to 31 after ten samples, the first value past
// the limit.
constexpr int BACKSPACERAMP = 3;     // raised by this each sample until then

// The US layout by set-1 code; a blank string position is a key without a character.
constexpr char UNSHIFTED[] =
    "\0\0" "1234567890-=" "\0\0" "qwertyuiop[]" "\0\0" "asdfghjkl;'`" "\0" "\\zxcvbnm,./" "\0"
    "*" "\0" " " "\0\0\0\0\0\0\0\0\0\0\0" "\0\0" "789-456+1230.";
constexpr char SHIFTED[] =
    "\0\0" "!@#$%^&*()_+" "\0\0" "QWERTYUIOP{}" "\0\0" "ASDFGHJKL:\"~" "\0" "|ZXCVBNM<>?" "\0"
    "*" "\0" " " "\0\0\0\0\0\0\0\0\0\0\0" "\0\0" "789-456+1230.";
constexpr int LAYOUTDEFINED = 0x54;  // codes 0x00 .. 0x53 are spelled out above
// The extra one is the literal's terminator; a key dropped from or added to either table stops the
// build.
static_assert(sizeof(UNSHIFTED) == LAYOUTDEFINED + 1 && sizeof(SHIFTED) == LAYOUTDEFINED + 1);

void endtyping() { typingmessage = false; }

void deletelast() {
    // Backspace on an empty line closes typing.
    if (typedlength == 0) {
        endtyping();
        return;
    }
    typedtext[--typedlength] = 0;
}

void sendchatline() {
    uint8_t packet[PACKETLIMIT];
    packet[0] = PACKET_CHAT;
    // One byte goes to the packet type, and the terminator is not sent.
    const int32_t length = typedlength < PACKETLIMIT - 1 ? typedlength : PACKETLIMIT - 1;
    std::memcpy(packet + 1, typedtext, static_cast<size_t>(length));
    transmitpacket(-1, packet, length + 1);
    typedlength = 0;
    typedtext[0] = 0;
    endtyping();
}

}  // namespace

char layoutcharacter(int code, bool shifted) {
    if (code < 0 || code >= LAYOUTDEFINED) return 0;
    return shifted ? SHIFTED[code] : UNSHIFTED[code];
}

void starttyping() {
    typingmessage = true;
    keyqueuetail = keyqueuehead;
}

void readchatline() {
    const bool shifted = keystate[KEYCODE_LEFTSHIFT] || keystate[KEYCODE_RIGHTSHIFT];
    // Each entry is two bytes, key code then state. The loop stops as soon as typing closes,
    // leaving later entries queued.
    while (typingmessage && keyqueuetail != keyqueuehead) {
        const int code = keyqueue[keyqueuetail & (KEYQUEUEBYTES - 1)];
        const int state = keyqueue[(keyqueuetail + 1) & (KEYQUEUEBYTES - 1)];
        keyqueuetail = static_cast<uint8_t>((keyqueuetail + 2) & (KEYQUEUEBYTES - 1));
        if (state == 0) continue;
        if (code == KEYCODE_BACKSPACE) {
            deletelast();
        } else if (code == KEYCODE_TAB) {
            // Cleared so that a later reader of keystate does not act on the same press.
            keystate[KEYCODE_TAB] = 0;
            endtyping();
        } else if (code == KEYCODE_ENTER || code == KEYCODE_KEYPADENTER) {
            keystate[KEYCODE_ENTER] = 0;
            keystate[KEYCODE_KEYPADENTER] = 0;
            // Enter on an empty line sends nothing and leaves typing open.
            if (typedlength > 0) sendchatline();
        } else if (code < LAYOUTKEYS && typedlength < CHATLINELIMIT) {
            const char character = layoutcharacter(code, shifted);
            if (character != 0) {
                typedtext[typedlength++] = character;
                typedtext[typedlength] = 0;
            }
        }
    }
    if (!typingmessage || !keystate[KEYCODE_BACKSPACE]) return;
    if (keystate[KEYCODE_BACKSPACE] < BACKSPACEREPEAT)
        keystate[KEYCODE_BACKSPACE] = static_cast<uint8_t>(keystate[KEYCODE_BACKSPACE] + BACKSPACERAMP);
    else
        deletelast();
}
