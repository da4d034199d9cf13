// Mouse motion, buttons and the wheel bits.
#include "system/mouse.h"

#include <SDL.h>

#include "system/input.h"
#include "system/startup.h"

// Gathers mouse events between samples: motion adds up until takemousedelta hands it over, while
// buttons and wheel notches are bits in mousebits. A notch has no release event, so
// mousewheelevent starts a timer and agewheelbits, counting polls, clears the bit later. Both
// reading functions give zeros unless inputcaptured is set.
bool mouseinuse = false;
int16_t mousedx = 0, mousedy = 0;
int16_t mousebits = 0;
int32_t wheeltimer[2] = {0, 0};

static constexpr int wheelbits[2] = {MOUSE_WHEELTOWARD, MOUSE_WHEELAWAY};

int startmouse() {
    if (mouseinuse) return 0;
    reportmessage("Initializing mouse\n");
    // Relative motion from the raw device, not from warping the pointer back to the centre.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
    mouseinuse = true;
    return 0;
}

void takemousedelta(int16_t* dx, int16_t* dy) {
    if (!inputcaptured) {
        *dx = 0;
        *dy = 0;
        return;
    }
    *dx = mousedx;
    *dy = mousedy;
    mousedx = 0;
    mousedy = 0;
}

int16_t mousebuttons() {
    return inputcaptured ? mousebits : 0;
}

static int16_t addclamped(int16_t pending, int32_t delta) {
    // The delta is limited first so that the sum cannot overflow. A pending 30000 plus 5000 is
    // then held at 32767.
    int32_t sum = pending + (delta < -65536 ? -65536 : delta > 65536 ? 65536 : delta);
    return static_cast<int16_t>(sum < -32768 ? -32768 : sum > 32767 ? 32767 : sum);
}

void mousemotionevent(int32_t dx, int32_t dy) {
    mousedx = addclamped(mousedx, dx);
    mousedy = addclamped(mousedy, dy);
}

void mousewheelevent(int32_t amount) {
    if (amount == 0) return;
    int which = amount > 0 ? 1 : 0;
    mousebits = static_cast<int16_t>(mousebits | wheelbits[which]);
    // Another notch while the bit is set restarts the count and so extends the hold.
    wheeltimer[which] = 1;
}

void mousebuttonevent(int button, bool pressed) {
    // Buttons 4 and 5 would land on the wheel bits.
    if (button < 0 || button > 3) return;
    if (pressed) {
        mousebits = static_cast<int16_t>(mousebits | (1 << button));
    } else {
        mousebits = static_cast<int16_t>(mousebits & ~(1 << button));
    }
}

void agewheelbits() {
    for (int which = 0; which < 2; which++) {
        if (wheeltimer[which] == 0) continue;
        wheeltimer[which]++;
        // The notch sets the timer to 1, so 15 polls bring it to 16, and the 16th makes it 17 and
        // clears the bit.
        if (wheeltimer[which] > WHEELHOLDPOLLS) {
            mousebits = static_cast<int16_t>(mousebits & ~wheelbits[which]);
            wheeltimer[which] = 0;
        }
    }
}

void releasemousebuttons() {
    mousebits = 0;
    wheeltimer[0] = 0;
    wheeltimer[1] = 0;
}
