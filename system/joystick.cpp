// The joystick's immediate state, read from the last joystick SDL finds.
#include "system/joystick.h"

#include <SDL.h>

#include <cstdlib>

#include "system/startup.h"

// Opens one joystick and turns its SDL readings into the button mask, axis values and hat angles
// kept in these globals. openjoystick has to succeed first: it sets the device, the range limits
// and joystickaxismask, by which polljoystick tells present axes and hats from absent ones. Axis
// readings pass through shapeaxis and hat readings through hatdirection. closejoystick clears the
// device, after which polls return at once.
uint32_t joystickbuttons = 0;
int32_t joystickaxes[JOYSTICKAXISLIMIT];
// Starts at -1 because 0 is a real direction, up.
int32_t joystickhats[JOYSTICKHATLIMIT] = {-1, -1, -1, -1};
uint32_t joystickaxismask = 0;

SDL_Joystick* joystickdevice = nullptr;
int32_t joystickdeadzone = 0;    // ten-thousandths of the axis range
int32_t joysticksaturation = 0;  // ten-thousandths of the axis range

static const char* const axisnames[JOYSTICKAXISLIMIT + JOYSTICKHATLIMIT] = {
    "X", "Y", "Z", "RX", "RY", "RZ", "Slider 0", "Slider 1", "Hat 0", "Hat 1", "Hat 2", "Hat 3"};

// Dead zone and saturation in ten-thousandths, as a gamepad or a stick wants them.
static void setaxisrange(bool gamepad) {
    int32_t deadzone = gamepad ? 2500 : 1000;
    int32_t saturation = gamepad ? 5000 : 9500;
    if (deadzone > 10000) deadzone = 10000;
    if (saturation > 10000) saturation = 10000;
    // Keeps the dead zone below the saturation, so that shapeaxis has a ramp between them.
    if (deadzone >= saturation) deadzone = saturation - 100;
    joystickdeadzone = deadzone;
    joysticksaturation = saturation;
}

int openjoystick() {
    int found = -1;
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; index++) {
        bool gamepad = SDL_IsGameController(index);
        const char* name = SDL_JoystickNameForIndex(index);
        reportmessage("    * %s: %s\n", gamepad ? "GAMEPAD" : "JOYSTICK", name ? name : "");
        // Overwritten on each pass, so the device with the highest index is the one opened, after
        // the whole list has been logged.
        found = index;
    }
    if (found < 0) return -1;
    reportmessage("  - Creating joystick device\n");
    joystickdevice = SDL_JoystickOpen(found);
    if (!joystickdevice) {
        errorbox("Failed creating device");
        return -1;
    }
    setaxisrange(SDL_IsGameController(found));
    int axes = SDL_JoystickNumAxes(joystickdevice);
    int hats = SDL_JoystickNumHats(joystickdevice);
    int buttons = SDL_JoystickNumButtons(joystickdevice);
    if (axes < 0 || hats < 0 || buttons < 0) {
        errorbox("Failed getting joystick capabilities");
        // Also clears joystickdevice, so that polljoystick does not read a device whose setup
        // failed.
        closejoystick();
        return -1;
    }
    reportmessage("Joystick has %d axes, %d buttons, and %d hat(s).\n", axes, buttons, hats);
    joystickaxismask = 0;
    // Axes take bits 0 to 7 and hats bits 8 to 11: three axes and one hat give 0x107. Further ones
    // are ignored, which keeps the indices inside the arrays.
    for (int axis = 0; axis < axes && axis < JOYSTICKAXISLIMIT; axis++) joystickaxismask |= 1u << axis;
    for (int hat = 0; hat < hats && hat < JOYSTICKHATLIMIT; hat++)
        joystickaxismask |= 1u << (JOYSTICKAXISLIMIT + hat);
    char list[160] = "";
    int length = 0;
    for (int bit = 0; bit < JOYSTICKAXISLIMIT + JOYSTICKHATLIMIT; bit++) {
        if (!(joystickaxismask & (1u << bit))) continue;
        // The return value is the length wanted even when the text is cut short, so the buffer
        // must hold the whole list; the twelve names with their separators take 67 characters.
        length += SDL_snprintf(list + length, sizeof list - length, "%s%s", length ? ", " : "",
                               axisnames[bit]);
    }
    reportmessage("Joystick has these axes: %s\n", list);
    return 0;
}

void closejoystick() {
    if (joystickdevice) SDL_JoystickClose(joystickdevice);
    joystickdevice = nullptr;
    joystickaxismask = 0;
    joystickbuttons = 0;
}

// An SDL axis reading with the dead zone and saturation applied, centred on 0.
static int32_t shapeaxis(int32_t value) {
    // With limits of 1000 and 9500, a reading of 16384 has magnitude 5000 and becomes 4000 * 32767
    // / 8500 = 15419, while 3000 has magnitude 915 and becomes 0. The ramp starts from 0 at the
    // edge of the dead zone, so the value does not jump there.
    int32_t magnitude = std::abs(value) * 10000 / 32768;
    if (magnitude < joystickdeadzone) return 0;
    int32_t full = magnitude >= joysticksaturation
                       ? 32767
                       : (magnitude - joystickdeadzone) * 32767 / (joysticksaturation - joystickdeadzone);
    return value < 0 ? -full : full;
}

// Hat directions in hundredths of a degree clockwise from up, -1 when centred.
static int32_t hatdirection(uint8_t hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

void polljoystick() {
    if (!joystickdevice) return;
    SDL_JoystickUpdate();
    joystickbuttons = 0;
    int buttons = SDL_JoystickNumButtons(joystickdevice);
    // The mask has 32 bits, so further buttons are not reported.
    for (int button = 0; button < buttons && button < 32; button++)
        if (SDL_JoystickGetButton(joystickdevice, button)) joystickbuttons |= 1u << button;
    for (int axis = 0; axis < JOYSTICKAXISLIMIT; axis++) {
        joystickaxes[axis] = 0;
        // An absent axis stays 0, whereas a centred axis from RX on reads 32767.
        if (!(joystickaxismask & (1u << axis))) continue;
        int32_t centred = shapeaxis(SDL_JoystickGetAxis(joystickdevice, axis));
        // X, Y and Z are centred on 0; the rest are reported on the device's raw 0..65534 scale.
        joystickaxes[axis] = axis < 3 ? centred : centred + 32767;
    }
    for (int hat = 0; hat < JOYSTICKHATLIMIT; hat++) {
        joystickhats[hat] = -1;
        if (joystickaxismask & (1u << (JOYSTICKAXISLIMIT + hat)))
            joystickhats[hat] = hatdirection(SDL_JoystickGetHat(joystickdevice, hat));
    }
}
