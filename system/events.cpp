// The event pump: window events, input and the timer advance.
#include "system/events.h"

#include <SDL.h>

#include "system/frame.h"
#include "system/gamepad.h"
#include "system/input.h"
#include "system/modelist.h"
#include "system/scancodes.h"
#include "system/startup.h"
#include "system/system.h"
#include "system/timer.h"
#include "system/video.h"

bool quitrequested = false;
bool appactive = true;
bool appfocused = true;
bool fullscreenrequested = false;
bool repaintpending = false;
bool pumpingevents = false;

// Mouse buttons 0..3 are left, right, middle and the fourth button.
static int mousebuttonindex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

static void handlewindowevent(const SDL_WindowEvent& window) {
    // The start-up window only asks to be painted or closed; focus and visibility are the
    // game window's.
    bool fromgamewindow = gamewindow && window.windowID == SDL_GetWindowID(gamewindow);
    if (!fromgamewindow) {
        if (window.event == SDL_WINDOWEVENT_CLOSE) quitrequested = true;
        if (window.event == SDL_WINDOWEVENT_EXPOSED) repaintpending = true;
        return;
    }
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: quitrequested = true; break;
    case SDL_WINDOWEVENT_EXPOSED: repaintpending = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        appactive = false;
        captureinput(false);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: appactive = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        appactive = true;
        appfocused = true;
        captureinput(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        appfocused = false;
        captureinput(false);
        break;
    default: break;
    }
}

void handleevent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: quitrequested = true; break;
    case SDL_WINDOWEVENT: handlewindowevent(event.window); break;
    case SDL_DISPLAYEVENT:
        readdesktopmode();
        buildmodelist();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool pressed = event.type == SDL_KEYDOWN;
        // The window sees Pause only as it is let go; the device's own code for it is ignored.
        if (event.key.keysym.scancode == SDL_SCANCODE_PAUSE && !pressed) pausekeyevent();
        // Alt+Enter toggles full screen and is not the game's Enter.
        const SDL_Scancode scancode = event.key.keysym.scancode;
        if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)) {
            if (pressed && !event.key.repeat) fullscreenrequested = true;
            break;
        }
        if (!inputcaptured || event.key.repeat) break;
        keyboardevent(keycodefromscancode(event.key.keysym.scancode), pressed, millisecondsnow());
        break;
    }
    case SDL_CONTROLLERDEVICEADDED: opengamepad(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: closegamepad(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (inputcaptured) gamepadbuttonevent(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (inputcaptured) mousemotionevent(event.motion.xrel, event.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (inputcaptured)
            mousebuttonevent(mousebuttonindex(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        if (inputcaptured) {
            int32_t amount = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            mousewheelevent(amount);
        }
        break;
    default: break;
    }
}

int pumpevents() {
    // Messages logged while the pump runs must not start it again.
    if (pumpingevents) return appactive && !quitrequested ? 0 : -1;
    pumpingevents = true;
    // A poll counts the wheel timers before it reads the new mouse events.
    if (inputcaptured) agewheelbits();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleevent(event);
    if (inputcaptured) polldevices();
    applymousegrab();
    advanceticks();
    if (repaintpending) {
        repaintpending = false;
        if (startupwindowopen) paintstartupwindow();
        if (modedepth != 0) showframe();
    }
    pumpingevents = false;
    return appactive && !quitrequested ? 0 : -1;
}
