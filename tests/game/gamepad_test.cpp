// A gamepad made with SDL's virtual joystick: plugged in while the game runs, its sticks walk
// and turn the player, its trigger fires and its buttons press the bound controls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/input.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "sound/config.h"
#include "system/events.h"
#include "system/gamepad.h"
#include "system/input.h"
#include "system/keyboard.h"
#include "system/system.h"
#include "system/timer.h"
#include "system/video.h"
#include "tests/support/movementworld.h"
#include "world/tiles.h"

namespace {

TEST(GamepadSticks, ADeadZoneThenAnEvenRiseToTheEnd) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},        {GAMEPADDEADZONE, 0}, {-GAMEPADDEADZONE, 0},
                                                 {32767, 127},  {-32768, -127},       {GAMEPADDEADZONE + 12288, 63},
                                                 {-20480, -63}};
    for (const auto& [raw, movement] : cases) EXPECT_EQ(stickmovement(raw), movement) << raw;
}

// Attaches a virtual gamepad and lets the event pump open it; the stick or button setters
// then act on the returned joystick.
SDL_Joystick* plugvirtualgamepad() {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&description);
    if (index < 0) return nullptr;
    pumpevents();
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
}

// The whole scenario in a process of its own; the result is 0 or the number of the check that failed.
int gamepadscenario() {
    fillmovementtables();
    std::memset(tilewidth, 0, sizeof tilewidth);
    std::memset(tileheight, 0, sizeof tileheight);
    MapPlan plan = fixtureoneroomplan();
    plan.sprites.clear();
    const std::string path = writeplanfile(plan, "gamepad.map");
    if (chdir(path.substr(0, path.rfind('/')).c_str()) != 0) return 3;
    startsystem();
    modefullscreen = 0;
    makesingleplayerlist();
    loadlevel("gamepad.map");
    for (PlayerRec& player : players) {
        player.pooltimer = 0;
        player.verticalvelocity = 0;
    }
    spawnplayer(0);
    // The dummy display's window never has the keyboard focus, and SDL drops the input of
    // devices while no window has it, unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    startinput();
    inputcaptured = true;
    SDL_Joystick* pad = plugvirtualgamepad();
    if (!pad || (!gamepads[0] && !gamepads[1] && !gamepads[2] && !gamepads[3])) return 4;

    // The left stick pushed up, the right one to the right, the right trigger pulled.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 20480);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    pumpevents();
    if (!keystate[keybindings[BIND_FIRE]]) return 5;
    if (!keystate[keybindings[BIND_STANDHIGH]]) return 6;
    const int32_t x = players[0].x, y = players[0].y;
    const int16_t angle = players[0].angle;
    const int32_t weapon = localweapon;
    samplingenabled = true;
    inputclock = 0;
    lastsampletick = 0;
    movequeueplay = 0;
    for (int32_t& fill : movequeuefill) fill = 0;
    for (int sample = 1; sample <= 20; sample++) {
        tickcount = sample * TICKSPERMOVE;
        gameservice();
        if (sample == 1 && (localmove.forward <= 0 || localmove.turn <= 0)) return 7;
    }
    while (movequeueplay != movequeuefill[0]) runtick();
    if (players[0].x == x && players[0].y == y) return 8;
    if (players[0].angle == angle) return 9;
    if (localweapon != (weapon + 1) % 8) return 10;

    // Let go: the controls are released and the sticks give nothing.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 1000);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);  // a trigger at rest
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    pumpevents();
    if (keystate[keybindings[BIND_FIRE]] || keystate[keybindings[BIND_STANDHIGH]]) return 11;
    if (gamepadforward != 0 || gamepadturn != 0) return 12;
    // Unplugged: the pad is closed.
    SDL_JoystickDetachVirtual(0);
    pumpevents();
    for (SDL_GameController* open : gamepads)
        if (open) return 13;
    return 0;
}

TEST(Gamepad, AVirtualPadWalksTurnsFiresAndPressesTheBoundControls) {
    EXPECT_EXIT(
        {
            alarm(20);
            std::exit(gamepadscenario());
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
