// Gamepads through SDL's game controller layer, plugged in and out at any time.
#include "system/gamepad.h"

#include <cstdlib>

#include "sound/config.h"
#include "system/keyboard.h"
#include "system/startup.h"
#include "system/timer.h"

// Controller input takes two routes. Buttons, triggers and the right stick's vertical pushes
// become key events for the bound keys, while stick movement and weapon steps wait in globals
// until the take functions read them. Up to GAMEPADLIMIT pads are open at once; button events
// count from whichever pad sent them, but only the first open pad is polled for its axes.
// gamepadpressed remembers which analog controls are held, so a key event is sent only when that
// changes.
SDL_GameController* gamepads[GAMEPADLIMIT];
int32_t gamepadforward = 0;
int32_t gamepadstrafe = 0;
int32_t gamepadturn = 0;
int32_t gamepadweaponstep = 0;
uint32_t gamepadpressed = 0;

namespace {

// Lies outside the indexes of keybindings; pressbinding drops it.
constexpr int NOBINDING = -1;

// What each button does: a bound control of the keyboard, or a weapon step.
constexpr int buttonbinding(int button) {
    // The shoulder buttons are absent because gamepadbuttonevent turns them into weapon steps
    // before it asks here.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return BIND_STANDHIGH;        // jump
    case SDL_CONTROLLER_BUTTON_B: return BIND_STANDLOW;         // crouch
    case SDL_CONTROLLER_BUTTON_X: return BIND_USE;
    case SDL_CONTROLLER_BUTTON_Y: return BIND_VIEWCYCLE;        // the next player's view
    case SDL_CONTROLLER_BUTTON_BACK: return BIND_2DMODE;        // 3D, map, both
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return BIND_RUN;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return BIND_FORWARD;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return BIND_BACKWARD;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return BIND_TURNLEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return BIND_TURNRIGHT;
    default: return NOBINDING;
    }
}

// Controls held by the analog parts, as bits of gamepadpressed.
struct AnalogControl {
    SDL_GameControllerAxis axis;
    bool positive;      // pushed toward the axis' positive end
    // Always a positive distance; pollgamepads negates it for a control on the negative side.
    int32_t threshold;
    int binding;
};
// An entry's position is its bit in gamepadpressed, so the table can hold at most 32. Looking
// needs twice the dead zone, 16384, so a small vertical slip while turning does not tilt the view.
constexpr AnalogControl ANALOGCONTROLS[] = {
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true, GAMEPADTRIGGERPRESS, BIND_FIRE},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, true, GAMEPADTRIGGERPRESS, BIND_FIRE},
    {SDL_CONTROLLER_AXIS_RIGHTY, false, GAMEPADDEADZONE * 2, BIND_LOOKUP},
    {SDL_CONTROLLER_AXIS_RIGHTY, true, GAMEPADDEADZONE * 2, BIND_LOOKDOWN},
};
constexpr int ANALOGCONTROLCOUNT = sizeof ANALOGCONTROLS / sizeof ANALOGCONTROLS[0];

// The key is looked up at each event, so a changed binding applies from the next one.
void pressbinding(int binding, bool pressed) {
    if (binding == NOBINDING) return;
    keyboardevent(keybindings[binding], pressed, millisecondsnow());
}

// Presses or lets go of the bound control of analog part i when its state changes; two parts
// bound to one control (the triggers) hold it while either is pulled.
void setanalog(int index, bool held) {
    const uint32_t bit = 1u << index;
    // Polling repeats the same state on every pass; only a change goes further.
    if (((gamepadpressed & bit) != 0) == held) return;
    gamepadpressed = held ? gamepadpressed | bit : gamepadpressed & ~bit;
    uint32_t samebinding = 0;
    for (int i = 0; i < ANALOGCONTROLCOUNT; i++)
        if (ANALOGCONTROLS[i].binding == ANALOGCONTROLS[index].binding) samebinding |= 1u << i;
    // The triggers are bits 0 and 1 and share BIND_FIRE. Pulling the left while the right is held
    // sends no second press, and letting go of one sends no release until the other is let go too.
    const bool othersheld = (gamepadpressed & samebinding & ~bit) != 0;
    if (!othersheld) pressbinding(ANALOGCONTROLS[index].binding, held);
}

SDL_GameController* firstgamepad() {
    for (SDL_GameController* pad : gamepads)
        if (pad) return pad;
    return nullptr;
}

}  // namespace

int32_t stickmovement(int32_t raw) {
    const int32_t magnitude = std::abs(raw);
    if (magnitude <= GAMEPADDEADZONE) return 0;
    // Travel is counted from the edge of the dead zone, so movement starts from 0 without a jump.
    // A raw 20000 gives 11808 * 127 / 24575 = 61. The cap makes -32768 give -127, the same size as
    // the other end.
    const int32_t travel = (magnitude > 32767 ? 32767 : magnitude) - GAMEPADDEADZONE;
    const int32_t movement = travel * GAMEPADSTICKRANGE / (32767 - GAMEPADDEADZONE);
    return raw < 0 ? -movement : movement;
}

void opengamepad(int deviceindex) {
    if (!SDL_IsGameController(deviceindex)) return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceindex);
    int freeslot = -1;
    // Every slot is checked for the same instance, so a pad announced twice is not opened twice.
    // Going downwards leaves the lowest free slot in freeslot.
    for (int slot = GAMEPADLIMIT - 1; slot >= 0; slot--) {
        if (gamepads[slot] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepads[slot])) == instance) return;
        if (!gamepads[slot]) freeslot = slot;
    }
    if (freeslot < 0) return;
    gamepads[freeslot] = SDL_GameControllerOpen(deviceindex);
    if (!gamepads[freeslot]) {
        reportmessage("Failed opening gamepad %d: %s\n", deviceindex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(gamepads[freeslot]);
    reportmessage("    * GAMEPAD: %s\n", name ? name : "");
}

void closegamepad(SDL_JoystickID instance) {
    for (SDL_GameController*& pad : gamepads) {
        if (!pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instance) continue;
        // The held state is shared by all pads, so everything analog is let go before the close.
        // What the first remaining pad still holds is pressed again at the next poll.
        releasegamepads();
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
}

void closegamepads() {
    releasegamepads();
    for (SDL_GameController*& pad : gamepads) {
        if (pad) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
}

void gamepadbuttonevent(int button, bool pressed) {
    if (button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER || button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) {
        // Steps add up until taken: two presses right and one left leave +1. Releases do nothing.
        if (pressed) gamepadweaponstep += button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER ? 1 : -1;
        return;
    }
    pressbinding(buttonbinding(button), pressed);
}

void pollgamepads() {
    SDL_GameController* pad = firstgamepad();
    // Without a pad the values stay as they are; closing a pad has already zeroed them.
    if (!pad) return;
    // SDL's vertical axis grows downwards and its horizontal axis to the right, so both are
    // negated to make up and left positive.
    gamepadforward = -stickmovement(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    gamepadstrafe = -stickmovement(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    gamepadturn = stickmovement(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    for (int i = 0; i < ANALOGCONTROLCOUNT; i++) {
        const int32_t value = SDL_GameControllerGetAxis(pad, ANALOGCONTROLS[i].axis);
        setanalog(i, ANALOGCONTROLS[i].positive ? value >= ANALOGCONTROLS[i].threshold
                                                : value <= -ANALOGCONTROLS[i].threshold);
    }
}

void releasegamepads() {
    // Goes through setanalog so that held keys get their release event; clearing gamepadpressed
    // alone would leave them down.
    for (int i = 0; i < ANALOGCONTROLCOUNT; i++) setanalog(i, false);
    gamepadforward = gamepadstrafe = gamepadturn = 0;
    gamepadweaponstep = 0;
}

// Unlike the weapon steps, these are not cleared: a stick held still keeps giving movement between
// polls.
void takegamepadmotion(int32_t* forward, int32_t* strafe, int32_t* turn) {
    *forward = gamepadforward;
    *strafe = gamepadstrafe;
    *turn = gamepadturn;
}

int32_t takegamepadweaponstep() {
    const int32_t step = gamepadweaponstep;
    // Cleared on reading, so that one press changes the weapon once.
    gamepadweaponstep = 0;
    return step;
}
