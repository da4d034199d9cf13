// The input service: start, stop, capture on focus changes and the device poll.
#include "system/input.h"

#include <SDL.h>

#include <cstring>

#include "console/lifecycle.h"
#include "console/osd.h"
#include "system/events.h"
#include "system/gamepad.h"
#include "system/startup.h"
#include "system/system.h"
#include "system/timer.h"

// Brings the input devices up and down, decides whether the mouse is grabbed, and drops held input
// when capture ends. The two flags are shared state: captureinput and applymousegrab do nothing
// until startinput has set inputstarted, and applymousegrab weighs inputcaptured together with the
// mouse, window and console state. Shutdown releases input while inputstarted is still set, and
// closes the devices before their SDL subsystems stop.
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
    // Gamepads come and go at any time; each announces itself with an event.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        reportmessage("  - Gamepads unavailable: %s\n", SDL_GetError());
    reportmessage("  - Enumerating attached devices\n");
    reportmessage("    * KEYBOARD: SDL keyboard\n");
    reportmessage("    * MOUSE: SDL mouse\n");
    reportmessage("  - Creating keyboard device\n");
    reportmessage("  - Creating mouse device\n");
    // Finding no joystick does not fail the start, so the result is not checked.
    openjoystick();
    inputstarted = true;
    inputcaptured = false;
    return 0;
}

void stopinput() {
    // mouseinuse can be set without a successful startinput, and captureinput then returns early,
    // so the motion and buttons are cleared here directly.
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
    closegamepads();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    reportmessage("  - Stopping the SDL joystick service\n");
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    inputstarted = false;
}

bool wantrelativemouse(bool mouse, bool captured, bool active, bool consoleopen) {
    return mouse && captured && active && !consoleopen;
}

void applymousegrab() {
    if (!inputstarted || !gamewindow) return;
    const bool wanted = wantrelativemouse(mouseinuse, inputcaptured, appactive, osdvisible);
    // Frequent calls cost no mode switch while nothing has changed. A failed switch leaves the two
    // states different, so the next call tries again.
    if (wanted == (SDL_GetRelativeMouseMode() == SDL_TRUE)) return;
    // Relative mode: the pointer hidden and held, motion read raw where the platform offers it.
    if (SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE) != 0 && wanted)
        OSD_PrintText("SDL_SetRelativeMouseMode(mouse): %s\n", SDL_GetError());
}

void captureinput(bool on) {
    if (!inputstarted || !gamewindow) return;
    // Set before applymousegrab, which reads it.
    inputcaptured = on;
    if (!on) releaseallinput();
    applymousegrab();
}

void releaseallinput() {
    releasemousebuttons();
    releasegamepads();
    joystickbuttons = 0;
    // The console is told of a release for each code, and keystate is cleared whatever its filter
    // answers. Presses already in keyqueue stay there.
    for (int code = 0; code < KEYCODELIMIT; code++) OSD_KeyEvent(code, 0);
    std::memset(keystate, 0, sizeof keystate);
    // Otherwise a later polldevices could press the held key again.
    stopautorepeat();
}

void polldevices() {
    polljoystick();
    pollgamepads();
    autorepeat(millisecondsnow());
}
