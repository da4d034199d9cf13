// Reading this machine's keys and mouse into the local moves.
#include "game/player/input.h"

#include "game/player/chatline.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/screen/screen.h"
#include "game/screen/statusbar.h"
#include "render/classic/camera.h"
#include "render/classic/sky.h"
#include "sound/config.h"
#include "system/gamepad.h"
#include "system/keyboard.h"
#include "system/mouse.h"

// Samples keys, mouse and gamepad into one move for the local player, and keypad keys into another
// for a second one. Held keys feed speed accumulators that persist between samples and decay in
// each; mouse and gamepad motion is added to the finished move alone, so it does not carry over.
// Weapon selection comes before the buttons are packed, because they include it. During chat
// typing, the keys for view cycling, weapon choice, sky and shading are not acted on.
int32_t localforwardspeed = 0;
int32_t localstrafespeed = 0;
int32_t localturnspeed = 0;
int32_t secondforwardspeed = 0;
int32_t secondstrafespeed = 0;
int32_t secondturnspeed = 0;
int32_t secondweapon = 0;
int32_t localweapon = 0;
int16_t previousmousebuttons = 0;
int32_t localroll = 0;
int32_t previouslocalroll = 0;

namespace {

// A held key nets 24 - 6 = 18 per sample: 18, 36, 54 and on to 108, then 127 capped and decayed to
// 121, where it stays.
constexpr int32_t SPEEDSTEP = 24;  // forward, backward and strafe keys per sample
// Turning nets 48 - 36 = 12 per sample and settles at 127 - 36 = 91, or at -92 the other way.
constexpr int32_t TURNSTEP = 48;
constexpr int32_t TURNDECAY = 36;
constexpr int32_t SPEEDDECAY = 6;
constexpr int32_t ROLLSTEP = 12;
constexpr int ROLLRETURNSTEPS = 6;
constexpr int32_t ROLLSIDEWAYS = 1536;
constexpr int32_t MOUSESCALE = 8;
constexpr int WEAPONKEYS = 8;
constexpr int32_t SHADEDISTANCEMIN = 128;
constexpr int32_t SHADEDISTANCEMAX = 16384;

constexpr uint16_t MOUSE_FIRE = 1;       // button 1
constexpr uint16_t MOUSE_USE = 2 | 4;    // buttons 2 and 3

int32_t clampto(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

bool held(int binding) { return keystate[keybindings[binding]] != 0; }
// Only a state of exactly 1 counts, so a key whose state has moved on to another nonzero value is
// held but not pressed.
bool pressedonce(int binding) { return keystate[keybindings[binding]] == 1; }

// Takes a key press once: true when held, and the key is released for the next reader.
bool takekey(int code) {
    if (!keystate[code]) return false;
    keystate[code] = 0;
    return true;
}

// Moves toward zero without crossing it: 18 less 6 is 12, while 5 less 6 is 0.
int32_t decay(int32_t value, int32_t amount) {
    if (value > 0) return value > amount ? value - amount : 0;
    if (value < 0) return value < -amount ? value + amount : 0;
    return 0;
}

void decayspeeds(int32_t &forward, int32_t &strafe, int32_t &turn) {
    turn = decay(turn, TURNDECAY);
    strafe = decay(strafe, SPEEDDECAY);
    forward = decay(forward, SPEEDDECAY);
}

MoveRec clampedmove(int32_t forward, int32_t strafe, int32_t turn) {
    MoveRec move{};
    move.forward = static_cast<int8_t>(clampto(forward, -120, 119));
    move.strafe = static_cast<int8_t>(clampto(strafe, -120, 119));
    move.turn = static_cast<int8_t>(clampto(turn, -112, 111));
    return move;
}

void cycleviewedplayer() {
    if (viewedplayer < 0 || viewedplayer >= MAXPLAYERS) return;
    // A negative link ends the list, and the view goes back to the first player.
    const int16_t next = nextplayer[viewedplayer];
    viewedplayer = next >= 0 ? next : firstplayer;
    drawstatuspanel(viewedplayer);
}

void selectweapon() {
    // Higher numbers win: with 2 and 5 both down, 5 is selected now and 2 stays set for a later
    // sample.
    for (int k = WEAPONKEYS - 1; k >= 0; --k) {
        if (takekey(KEYCODE_NUMBERONE + k)) {
            localweapon = k;
            return;
        }
    }
}

void readspeedkeys() {
    if (held(BIND_STRAFE)) {
        if (held(BIND_TURNLEFT)) localstrafespeed = clampto(localstrafespeed + SPEEDSTEP, -128, 127);
        if (held(BIND_TURNRIGHT)) localstrafespeed = clampto(localstrafespeed - SPEEDSTEP, -128, 127);
    } else {
        if (held(BIND_TURNLEFT)) localturnspeed = clampto(localturnspeed - TURNSTEP, -128, 127);
        if (held(BIND_TURNRIGHT)) localturnspeed = clampto(localturnspeed + TURNSTEP, -128, 127);
    }
    if (held(BIND_FORWARD)) localforwardspeed = clampto(localforwardspeed + SPEEDSTEP, -128, 127);
    if (held(BIND_BACKWARD)) localforwardspeed = clampto(localforwardspeed - SPEEDSTEP, -128, 127);
    if (held(BIND_STRAFELEFT)) localstrafespeed = clampto(localstrafespeed + SPEEDSTEP, -128, 127);
    if (held(BIND_STRAFERIGHT)) localstrafespeed = clampto(localstrafespeed - SPEEDSTEP, -128, 127);
    decayspeeds(localforwardspeed, localstrafespeed, localturnspeed);
}

void readviewroll() {
    previouslocalroll = localroll;
    const bool shifted = keystate[KEYCODE_LEFTSHIFT] || keystate[KEYCODE_RIGHTSHIFT];
    const int32_t step = shifted ? 2 * ROLLSTEP : ROLLSTEP;
    if (keystate[KEYCODE_ROLLLEFT]) localroll += step;
    if (keystate[KEYCODE_ROLLRIGHT]) localroll -= step;
    for (int k = 0; k < ROLLRETURNSTEPS && localroll != 0; ++k) {
        // Above 1024 the shorter way to 0 is up through 2047, which the mask wraps to 0; below
        // 1024 it is down. A left press from 0 gives 12, and the six steps bring it to 6.
        const int32_t towardzero = (localroll - 1024 > 0) - (localroll - 1024 < 0);
        localroll = (localroll + towardzero) & 2047;
    }
    if (keystate[KEYCODE_APOSTROPHE]) localroll = ROLLSIDEWAYS;
}

uint16_t readbuttons(int16_t mousenow) {
    // The weapon fills the top three bits: 5 becomes 0xA000.
    uint16_t buttons = static_cast<uint16_t>(localweapon << BUTTON_WEAPONSHIFT);
    // Bits down now but not at the last sample: going from 1 to 3, only 2 is new, so a held button
    // acts once unless its saved bit is cleared below.
    const int16_t newlydown = static_cast<int16_t>(mousenow & ~previousmousebuttons);
    if (!typingmessage) {
        if (pressedonce(BIND_2DMODE)) buttons |= BUTTON_VIEWMODE;
        if (keystate[KEYCODE_M]) buttons |= BUTTON_CLAIMMASTER;
    }
    if (pressedonce(BIND_FIRE) || (newlydown & MOUSE_FIRE)) buttons |= BUTTON_FIRE;
    if (pressedonce(BIND_USE) || (newlydown & MOUSE_USE)) buttons |= BUTTON_USE;
    if (held(BIND_RUN)) buttons |= BUTTON_RUN;
    if (held(BIND_2DZOOMOUT)) buttons |= BUTTON_ZOOMOUT;
    if (held(BIND_2DZOOMIN)) buttons |= BUTTON_ZOOMIN;
    if (held(BIND_LOOKDOWN)) buttons |= BUTTON_LOOKDOWN;
    if (held(BIND_LOOKUP)) buttons |= BUTTON_LOOKUP;
    if (held(BIND_STANDLOW)) buttons |= BUTTON_SINK;
    if (held(BIND_STANDHIGH)) buttons |= BUTTON_RISE;
    previousmousebuttons = mousenow;
    // Holding the button keeps the first weapon firing at every sample.
    if ((buttons & BUTTON_FIRE) && localweapon == 0)
        previousmousebuttons = static_cast<int16_t>(previousmousebuttons & ~MOUSE_FIRE);
    return buttons;
}

void readdisplaykeys() {
    if (takekey(KEYCODE_P)) skytype = static_cast<int8_t>((skytype + 1) % 3);
    const bool alt = keystate[KEYCODE_LEFTALT] || keystate[KEYCODE_RIGHTALT];
    if (alt && keystate[KEYCODE_KEYPADMINUS]) {
        // Grows by one eighth per sample while held, so 128 becomes 144. The lower limit keeps the
        // shifted step above 0, without which growth would stop.
        shadedistance += shadedistance >> 3;
        if (shadedistance > SHADEDISTANCEMAX - 1) shadedistance = SHADEDISTANCEMAX;
    }
    if (alt && keystate[KEYCODE_KEYPADPLUS]) {
        shadedistance -= shadedistance >> 3;
        if (shadedistance < SHADEDISTANCEMIN + 1) shadedistance = SHADEDISTANCEMIN;
    }
}

}  // namespace

void readlocalinput() {
    if (!typingmessage) {
        if (takekey(keybindings[BIND_VIEWCYCLE])) cycleviewedplayer();
        selectweapon();
    }
    readspeedkeys();
    readviewroll();

    localmove = clampedmove(localforwardspeed, localstrafespeed, localturnspeed);
    int16_t mousex = 0, mousey = 0;
    if (mouseinuse) takemousedelta(&mousex, &mousey);
    // Adds eight units per count to the key speed, within the full byte range: 91 and 5 counts
    // give 127 rather than 131.
    localmove.turn = static_cast<int8_t>(clampto(localmove.turn + MOUSESCALE * mousex, -128, 127));
    localmove.forward = static_cast<int8_t>(clampto(localmove.forward - MOUSESCALE * mousey, -128, 127));
    // A gamepad's sticks add to the keys as the mouse does; its shoulders step the weapon.
    int32_t padforward = 0, padstrafe = 0, padturn = 0;
    takegamepadmotion(&padforward, &padstrafe, &padturn);
    // Skipped when the pad is idle, because its tighter limits would cut a mouse-driven forward
    // value of 127 to 119.
    if (padforward != 0 || padstrafe != 0 || padturn != 0) {
        localmove.forward = static_cast<int8_t>(clampto(localmove.forward + padforward, -120, 119));
        localmove.strafe = static_cast<int8_t>(clampto(localmove.strafe + padstrafe, -120, 119));
        localmove.turn = static_cast<int8_t>(clampto(localmove.turn + padturn, -112, 111));
    }
    // The second modulo handles negative sums: from weapon 0, a step of -1 gives -1, then 7. The
    // step is fetched even while typing, and then ignored.
    if (const int32_t step = takegamepadweaponstep(); step != 0 && !typingmessage)
        localweapon = ((localweapon + step) % WEAPONKEYS + WEAPONKEYS) % WEAPONKEYS;
    localmove.buttons = readbuttons(mouseinuse ? mousebuttons() : 0);
    if (takekey(KEYCODE_V)) {
        chasedistance = chasedistance < 0 ? 0 : -1;
        chaseangle = 0;
    }

    if (typingmessage) {
        readchatline();
        // Returning here keeps a typed letter such as P from also changing the display.
        return;
    }
    readdisplaykeys();
    // Comes last, so reading text begins with the next sample, and starttyping drops whatever is
    // queued by now.
    if (takekey(keybindings[BIND_CHAT])) starttyping();
}

void readsecondlocalinput() {
    // Keypad 1 switches 4 and 6 from turning to strafing, as the strafe binding does for the first
    // player.
    if (keystate[KEYCODE_KEYPAD1]) {
        if (keystate[KEYCODE_KEYPAD4]) secondstrafespeed = clampto(secondstrafespeed + SPEEDSTEP, -128, 127);
        if (keystate[KEYCODE_KEYPAD6]) secondstrafespeed = clampto(secondstrafespeed - SPEEDSTEP, -128, 127);
    } else {
        if (keystate[KEYCODE_KEYPAD4]) secondturnspeed = clampto(secondturnspeed - TURNSTEP, -128, 127);
        if (keystate[KEYCODE_KEYPAD6]) secondturnspeed = clampto(secondturnspeed + TURNSTEP, -128, 127);
    }
    if (keystate[KEYCODE_KEYPAD8]) secondforwardspeed = clampto(secondforwardspeed + SPEEDSTEP, -128, 127);
    if (keystate[KEYCODE_KEYPAD5]) secondforwardspeed = clampto(secondforwardspeed - SPEEDSTEP, -128, 127);
    decayspeeds(secondforwardspeed, secondstrafespeed, secondturnspeed);

    if (takekey(KEYCODE_KEYPADSLASH)) secondweapon = (secondweapon + 1) % 3;
    secondlocalmove = clampedmove(secondforwardspeed, secondstrafespeed, secondturnspeed);
    // This player always runs; weapon 2 gives 0x4000, or 0x4100 with the run bit.
    uint16_t buttons = BUTTON_RUN | static_cast<uint16_t>(secondweapon << BUTTON_WEAPONSHIFT);
    if (keystate[KEYCODE_NUMLOCK]) buttons |= BUTTON_RISE;
    if (keystate[KEYCODE_KEYPAD7]) buttons |= BUTTON_SINK;
    if (keystate[KEYCODE_KEYPAD9]) buttons |= BUTTON_LOOKUP;
    if (keystate[KEYCODE_KEYPADSTAR]) buttons |= BUTTON_LOOKDOWN;
    if (keystate[KEYCODE_KEYPAD2]) buttons |= BUTTON_USE;
    // Set in every sample while the key is down, unlike the first player's fire key, which needs a
    // state of exactly 1.
    if (keystate[KEYCODE_KEYPAD0]) buttons |= BUTTON_FIRE;
    secondlocalmove.buttons = buttons;
}
