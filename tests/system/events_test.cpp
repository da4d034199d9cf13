// The event pump on SDL's dummy display: quit, focus and visibility, keys through capture.
#include <gtest/gtest.h>

#include <SDL.h>

#include "console/osd.h"
#include "system/events.h"
#include "system/input.h"
#include "system/system.h"
#include "system/video.h"

namespace {

// Pushes made-up SDL events into the queue and checks what one call of pumpevents() makes of them
// in the shared globals. SetUp starts the system, then input, then an 8-bit window, because the
// window events need a window to name. Keys count only once a focus-gained event has been pumped,
// so the tests about keys, wheel and capture send that first. The flags are globals that outlive a
// test, so both SetUp and TearDown put them back.
class EventPump : public ::testing::Test {
protected:
    void SetUp() override {
        startsystem();
        ASSERT_EQ(startinput(), 0);
        ASSERT_EQ(changevideomode(320, 200, 8, 0), 0);
        // Takes in whatever opening the window queued, so that those events cannot change the
        // flags set below during a test.
        pumpevents();
        quitrequested = false;
        appactive = true;
    }
    void TearDown() override {
        stopsystem();
        quitrequested = false;
        appactive = true;
        appfocused = true;
        fullscreenrequested = false;
    }

    static void pushwindowevent(SDL_WindowEventID which) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(gamewindow);
        event.window.event = static_cast<Uint8>(which);
        SDL_PushEvent(&event);
    }
    // Fills in the scancode and state only. The modifiers stay zero, so a key pushed here counts
    // as pressed without Alt.
    static void pushkey(SDL_Scancode scancode, bool pressed) {
        SDL_Event event = {};
        event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = scancode;
        event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
};

TEST_F(EventPump, QuitAndMinimisingAreReported) {
    EXPECT_EQ(pumpevents(), 0);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(pumpevents(), -1);
    EXPECT_TRUE(quitrequested);
    // Cleared so that the next -1 can come only from the window being inactive.
    quitrequested = false;
    pushwindowevent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(pumpevents(), -1);
    EXPECT_FALSE(appactive);
    EXPECT_FALSE(quitrequested) << "inactive is not a quit";
    pushwindowevent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(pumpevents(), 0);
    pushwindowevent(SDL_WINDOWEVENT_CLOSE);
    pumpevents();
    EXPECT_TRUE(quitrequested) << "closing the window asks to quit";
}

TEST_F(EventPump, KeysNeedCaptureAndLosingFocusReleasesThem) {
    pushkey(SDL_SCANCODE_UP, true);
    pumpevents();
    EXPECT_EQ(keystate[0xC8], 0) << "no keys before the window has the focus";

    pushwindowevent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pumpevents();
    ASSERT_TRUE(inputcaptured);
    // Pushed again because the press made before the focus was dropped, not kept for later.
    pushkey(SDL_SCANCODE_UP, true);
    pushkey(SDL_SCANCODE_RCTRL, true);
    pumpevents();
    EXPECT_EQ(keystate[0xC8], 1);
    EXPECT_EQ(keystate[0x9D], 1);
    pushkey(SDL_SCANCODE_PAUSE, true);
    pushkey(SDL_SCANCODE_PAUSE, false);
    pumpevents();
    EXPECT_EQ(keystate[KEY_PAUSE], 1) << "Pause arrives as it is let go";
    EXPECT_EQ(keystate[KEY_DEVICEPAUSE], 0);

    pushwindowevent(SDL_WINDOWEVENT_FOCUS_LOST);
    pumpevents();
    EXPECT_FALSE(inputcaptured);
    EXPECT_EQ(keystate[0xC8], 0) << "no key stays stuck across a focus change";
    EXPECT_EQ(keystate[0x9D], 0);
    // -1 stands for no repeating key; otherwise a key held at the focus change could go on
    // producing presses.
    EXPECT_EQ(repeatkey, -1);
}

TEST_F(EventPump, AltEnterAsksForFullScreenAndIsNotTheGamesEnter) {
    pushwindowevent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pumpevents();
    fullscreenrequested = false;
    // Built by hand because pushkey() cannot set the Alt modifier.
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    event.key.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    pumpevents();
    EXPECT_TRUE(fullscreenrequested);
    EXPECT_EQ(keystate[0x1C], 0) << "Enter cycles the viewed player; with Alt it must not";
    fullscreenrequested = false;
    pushkey(SDL_SCANCODE_RETURN, true);
    pumpevents();
    EXPECT_FALSE(fullscreenrequested) << "Enter alone is the game's";
    EXPECT_EQ(keystate[0x1C], 1);
    EXPECT_TRUE(appfocused);
    pushwindowevent(SDL_WINDOWEVENT_FOCUS_LOST);
    pumpevents();
    EXPECT_FALSE(appfocused) << "the frame cap slows down without the focus";
}

TEST_F(EventPump, WheelNotchLastsFifteenFurtherPumps) {
    pushwindowevent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pumpevents();
    ASSERT_TRUE(inputcaptured);
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    // The pump that delivers the notch is not counted: it sets the bit, pumps 1 to 15 keep it, and
    // the 16th clears it.
    pumpevents();
    EXPECT_EQ(mousebuttons() & MOUSE_WHEELAWAY, MOUSE_WHEELAWAY);
    for (int pump = 1; pump <= 15; pump++) {
        pumpevents();
        EXPECT_EQ(mousebuttons() & MOUSE_WHEELAWAY, MOUSE_WHEELAWAY) << "pump " << pump;
    }
    pumpevents();
    EXPECT_EQ(mousebuttons() & MOUSE_WHEELAWAY, 0) << "cleared by the 16th pump after the notch";
}

TEST_F(EventPump, ModeChangeReleasesCaptureAndRestoresIt) {
    pushwindowevent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pumpevents();
    pushkey(SDL_SCANCODE_A, true);
    pumpevents();
    ASSERT_EQ(keystate[0x1E], 1);
    // No key-up event is pushed for A, so only the switch itself can clear its state.
    ASSERT_EQ(changevideomode(640, 480, 8, 0), 0);
    EXPECT_EQ(keystate[0x1E], 0) << "the switch released every key";
    EXPECT_TRUE(inputcaptured) << "capture is back after the switch";
    // The attempt fails after a working 640 x 480 mode, so there is a mode to return to and
    // capture to regain.
    EXPECT_EQ(changevideomode(640, 480, 32, 0), -1) << "no OpenGL on the dummy display";
    EXPECT_EQ(modewidth, 640);
    EXPECT_TRUE(inputcaptured) << "and after a failed one that brought the old mode back";
}

}  // namespace
