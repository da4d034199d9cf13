// The input service: start, stop, capture on focus changes and the device poll.
#include "system/input.h"

#include <SDL.h>

#include <cstring>

#include "console/osd.h"
#include "system/events.h"
#include "system/startup.h"
#include "system/system.h"
#include "system/timer.h"

bool inputstarted = false;
bool inputcaptured = false;

int startinput() {
    std::memset(keystate, 0, sizeof keystate);
    keyqueuehead = 0;
    keyqueuetail = 0;
    mouseinuse = false;
    closejoystick();
    stopautorepeat();
    reportmessage("Initializing SDL input...\n");
    reportmessage("  - Starting the SDL joystick service\n");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        errorboxwithreason("Error starting SDL joystick input");
        return -1;
    }
    reportmessage("  - Enumerating attached devices\n");
    reportmessage("    * KEYBOARD: SDL keyboard\n");
    reportmessage("    * MOUSE: SDL mouse\n");
    reportmessage("  - Creating keyboard device\n");
    reportmessage("  - Creating mouse device\n");
    openjoystick();
    inputstarted = true;
    inputcaptured = false;
    return 0;
}

void stopinput() {
    if (mouseinuse) {
        captureinput(false);
        mousedx = mousedy = 0;
        releasemousebuttons();
        mouseinuse = false;
    }
    if (!inputstarted) return;
    captureinput(false);
    reportmessage("Uninitializing SDL input...\n");
    reportmessage("  - Releasing keyboard device\n");
    reportmessage("  - Releasing mouse device\n");
    if (joystickdevice) reportmessage("  - Releasing joystick device\n");
    closejoystick();
    reportmessage("  - Stopping the SDL joystick service\n");
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    inputstarted = false;
}

void captureinput(bool on) {
    if (!inputstarted || !gamewindow) return;
    inputcaptured = on;
    if (on) {
        if (!appactive) return;
        // The mouse belongs to the window while it is in front: pointer hidden, all motion ours.
        if (mouseinuse && SDL_SetRelativeMouseMode(SDL_TRUE) != 0)
            OSD_PrintText("SDL_SetRelativeMouseMode(mouse): %s\n", SDL_GetError());
        return;
    }
    releaseallinput();
    if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void releaseallinput() {
    releasemousebuttons();
    joystickbuttons = 0;
    for (int code = 0; code < KEYCODELIMIT; code++) OSD_KeyEvent(code, 0);
    std::memset(keystate, 0, sizeof keystate);
    stopautorepeat();
}

void polldevices() {
    polljoystick();
    autorepeat(millisecondsnow());
}
