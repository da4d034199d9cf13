// The main loop's end: Escape quits even when it was pressed and let go between two passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app.h"
#include "game/commandline.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/players.h"
#include "system/input.h"
#include "system/keyboard.h"
#include "system/system.h"
#include "system/timer.h"
#include "system/video.h"
#include "tests/support/movementworld.h"
#include "world/tiles.h"

namespace {

// Pushes one key event as the platform would deliver it.
void pushkey(SDL_Scancode scancode, bool pressed) {
    SDL_Event event = {};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

TEST(MainLoop, EscapeTappedBetweenTwoPassesStillQuits) {
    EXPECT_EXIT(
        {
            alarm(10);  // a loop that missed the press would never end
            std::memset(keystate, 0, sizeof keystate);
            std::memset(tilewidth, 0, sizeof tilewidth);
            std::memset(tileheight, 0, sizeof tileheight);
            MapPlan plan = fixtureoneroomplan();
            plan.sprites.clear();
            const std::string path = writeplanfile(plan, "mainloop.map");
            if (chdir(path.substr(0, path.rfind('/')).c_str()) != 0) std::exit(3);
            startsystem();
            modefullscreen = 0;
            makesingleplayerlist();
            loadlevel("mainloop.map");
            spawnplayer(0);
            inputcaptured = true;
            // Both events arrive before the loop's first look at the keys.
            pushkey(SDL_SCANCODE_ESCAPE, true);
            pushkey(SDL_SCANCODE_ESCAPE, false);
            const int result = runmainloop();
            std::exit(result == 0 ? 0 : 8);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
