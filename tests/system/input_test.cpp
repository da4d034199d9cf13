// Keyboard, mouse and scancodes: the console's filter, the key queue, auto-repeat, wheel bits.
#include <gtest/gtest.h>

#include <cstring>

#include "console/osd.h"
#include "system/input.h"
#include "system/scancodes.h"

namespace {

// Calls the keyboard and mouse handlers directly, with times passed in as numbers, so that no
// window or real clock is involved. A key press is offered to the console first; if it passes, it
// sets keystate and adds a pair to the keyqueue ring, while autorepeat() produces further presses
// of the last key. The mouse tests work on button bits and summed motion, which are reported only
// while inputcaptured is set. All of this is global state, so SetUp clears the keyboard's part and
// the mouse tests restore their own.
class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        OSD_Start();
        // A visible console would take the key presses before they reach keystate or the queue.
        OSD_SetVisible(0);
        std::memset(keystate, 0, sizeof keystate);
        std::memset(keyqueue, 0, sizeof keyqueue);
        keyqueuehead = keyqueuetail = 0;
        stopautorepeat();
    }
    void TearDown() override { OSD_SetVisible(0); }

    // Presses of `code` between the reader's position and the writer's.
    static int countqueued(int code) {
        int presses = 0;
        // An entry is two bytes, the code and then a pressed mark, so the position moves by 2 and
        // wraps at the ring's end. Equal positions mean empty: exactly 32 unread presses would
        // count as none, so a test using this must stay below that.
        for (uint8_t at = keyqueuetail; at != keyqueuehead; at = static_cast<uint8_t>((at + 2) % KEYQUEUEBYTES))
            if (keyqueue[at + 1] != 0 && keyqueue[at] == code) presses++;
        return presses;
    }
    // Reads the queue up as the game does and returns the presses of `code` it held.
    static int takepresses(int code) {
        // Counted before the tail moves, since moving it up to the head empties the queue.
        int presses = countqueued(code);
        keyqueuetail = keyqueuehead;
        return presses;
    }
};

constexpr int KEY_A = 0x1E, KEY_S = 0x1F, KEY_UP = 0xC8;

TEST_F(Keyboard, PassedKeysReachStateAndQueue) {
    keyboardevent(KEY_UP, true, 0);
    EXPECT_EQ(keystate[KEY_UP], 1);
    EXPECT_EQ(keyqueue[0], KEY_UP);
    EXPECT_EQ(keyqueue[1], 1);
    EXPECT_EQ(keyqueuehead, 2);
    keyboardevent(KEY_UP, false, 10);
    EXPECT_EQ(keystate[KEY_UP], 0);
    EXPECT_EQ(keyqueuehead, 2) << "releases are not queued";

    keyboardevent(KEY_DEVICEPAUSE, true, 20);
    EXPECT_EQ(keyqueuehead, 2) << "the device's own Pause code is ignored";
    EXPECT_EQ(repeatkey, -1) << "and does not become the repeat key";
    // Pause has its own entry point; its pair lands at bytes 2 and 3, right after the Up press.
    pausekeyevent();
    EXPECT_EQ(keystate[KEY_PAUSE], 1);
    EXPECT_EQ(keyqueue[2], KEY_PAUSE);
}

TEST_F(Keyboard, QueueOverwritesTheOldestUnreadPresses) {
    // The codes run from 2 to 11 over and over. 33 pairs are 66 bytes, which leaves the head at 66
    // - 64 = 2; the last press, i = 32, has code 2 + 2 = 4 and replaces the first one's 2.
    for (int i = 0; i < 33; i++) keyboardevent(2 + i % 10, true, 0);
    EXPECT_EQ(keyqueuehead, 2) << "33 presses wrap the 32-pair ring";
    EXPECT_EQ(keyqueue[0], 2 + 32 % 10) << "the 33rd press took the oldest slot";
    EXPECT_EQ(keyqueue[2], 2 + 1);
}

TEST_F(Keyboard, HeldKeyRepeatsAfter250ThenEvery30Milliseconds) {
    keyboardevent(KEY_A, true, 5000);
    int32_t now = 5000;
    // `now` is declared outside the loop because the release below goes on from 6001. The 27
    // presses expected fit in the ring without wrapping onto the tail.
    for (; now <= 6000; now++) autorepeat(now);
    // The press, a repeat at 250 ms, then one every 30 ms: 250 + 25 * 30 = 1000.
    EXPECT_EQ(takepresses(KEY_A), 1 + 1 + 25);
    keyboardevent(KEY_A, false, now);
    for (; now <= 7000; now++) autorepeat(now);
    EXPECT_EQ(takepresses(KEY_A), 0) << "releasing stops the repeats";
    EXPECT_EQ(keystate[KEY_A], 0);
}

TEST_F(Keyboard, OnlyTheLastPressedKeyRepeats) {
    keyboardevent(KEY_A, true, 0);
    for (int32_t now = 0; now < 100; now++) autorepeat(now);
    keyboardevent(KEY_S, true, 100);
    // The first key would have repeated at 250, well within this loop. The second is due at 350,
    // 380 and 410, and the last falls after the end at 400.
    for (int32_t now = 100; now <= 400; now++) autorepeat(now);
    // countqueued() leaves the tail alone, so both keys can be counted from the same queue.
    EXPECT_EQ(countqueued(KEY_A), 1) << "the first key stops repeating when the second is pressed";
    EXPECT_EQ(countqueued(KEY_S), 3) << "press at 100, repeats at 350 and 380";
    keyboardevent(KEY_A, false, 400);
    EXPECT_EQ(repeatkey, KEY_S) << "releasing another key leaves the repeat alone";
}

TEST_F(Keyboard, KeysEatenByTheConsoleStillRepeatThroughIt) {
    OSD_SetVisible(1);
    keyboardevent(KEY_A, true, 0);
    EXPECT_EQ(keystate[KEY_A], 0);
    EXPECT_EQ(keyqueuehead, 0);
    EXPECT_EQ(repeatkey, KEY_A);
    // Repeats fall due at 250 and 280 and go to the console; the next is due at 310.
    for (int32_t now = 0; now <= 300; now++) autorepeat(now);
    EXPECT_EQ(keyqueuehead, 0) << "repeats are offered to the console, which takes them";
    OSD_SetVisible(0);
    // The repeat at 310 reaches the game without a new press, because the key stayed the repeat
    // key while the console was open.
    for (int32_t now = 300; now <= 330; now++) autorepeat(now);
    EXPECT_EQ(keystate[KEY_A], 1) << "once the console closes the repeats reach the game";
}

TEST_F(Keyboard, ReleasingAllInputClearsHeldKeysAndButtons) {
    keyboardevent(KEY_UP, true, 0);
    // mousebuttons() gives 0 without capture, so it must still be on when the result is checked,
    // or the check would prove nothing.
    inputcaptured = true;
    mousebuttonevent(0, true);
    mousewheelevent(-1);
    releaseallinput();
    EXPECT_EQ(keystate[KEY_UP], 0);
    EXPECT_EQ(mousebuttons(), 0);
    EXPECT_EQ(repeatkey, -1);
    inputcaptured = false;
}

TEST(Mouse, WheelBitLastsFifteenPolls) {
    inputcaptured = true;
    releasemousebuttons();
    agewheelbits();
    mousewheelevent(1);
    EXPECT_EQ(mousebuttons() & MOUSE_WHEELAWAY, MOUSE_WHEELAWAY);
    for (int poll = 1; poll <= 15; poll++) {
        agewheelbits();
        EXPECT_EQ(mousebuttons() & MOUSE_WHEELAWAY, MOUSE_WHEELAWAY) << "poll " << poll;
    }
    agewheelbits();
    EXPECT_EQ(mousebuttons() & MOUSE_WHEELAWAY, 0) << "cleared on the 16th poll";
    // Three notches at once set the same single bit as one. Comparing the whole value also shows
    // that no button or opposite wheel bit is left.
    mousewheelevent(-3);
    EXPECT_EQ(mousebuttons(), MOUSE_WHEELTOWARD);
    inputcaptured = false;
    EXPECT_EQ(mousebuttons(), 0) << "nothing while input is not captured";
    releasemousebuttons();
}

TEST(Mouse, MotionIsKeptUntilTakenAndOnlyWhileCaptured) {
    inputcaptured = true;
    int16_t dx, dy;
    // Throws away motion left by earlier tests before the sums begin.
    takemousedelta(&dx, &dy);
    mousemotionevent(5, -3);
    // 5 + 40000 = 40005 is more than an int16_t holds, so the take gives 32767; vertically, -3 + 2
    // = -1.
    mousemotionevent(40000, 2);
    takemousedelta(&dx, &dy);
    EXPECT_EQ(dx, 32767) << "held at the int16 range";
    EXPECT_EQ(dy, -1);
    takemousedelta(&dx, &dy);
    // The 7238 cut off by the limit is dropped, not carried over to the next take.
    EXPECT_EQ(dx, 0);
    mousemotionevent(4, 4);
    // The motion came in while captured, yet a take after capture ends must not deliver it.
    inputcaptured = false;
    takemousedelta(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    mousedx = mousedy = 0;
}

TEST(Scancodes, MapToSetOneCodes) {
    // Right Ctrl, 0x9D, is left Ctrl's 0x1D plus 0x80, and keypad Enter is Return's 0x1C plus
    // 0x80. Keys without a code give 0, and so does SDL_NUM_SCANCODES, which is one past the last
    // valid index.
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_A, 0x1E},       {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_LCTRL, 0x1D},  {SDL_SCANCODE_RSHIFT, 0x36},  {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},    {SDL_SCANCODE_F12, 0x58},     {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_RALT, 0xB8},    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_HOME, 0xC7},   {SDL_SCANCODE_UP, 0xC8},      {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_KP_0, 0x52},   {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_PAUSE, KEY_DEVICEPAUSE},
        {SDL_SCANCODE_UNKNOWN, 0},   {SDL_SCANCODE_F20, 0},
        {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), 0},
    };
    for (const auto& [scancode, code] : cases) EXPECT_EQ(keycodefromscancode(scancode), code) << scancode;
}

TEST(MouseGrab, HeldOnlyWhileInUseCapturedActiveAndTheConsoleClosed) {
    struct Case {
        bool mouse, captured, active, consoleopen, held;
    };
    // The first row meets all four conditions; each other row breaks just one, so every condition
    // is shown to matter by itself.
    const Case cases[] = {{true, true, true, false, true},   {false, true, true, false, false},
                          {true, false, true, false, false}, {true, true, false, false, false},
                          {true, true, true, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(wantrelativemouse(c.mouse, c.captured, c.active, c.consoleopen), c.held)
            << c.mouse << c.captured << c.active << c.consoleopen;
}

}  // namespace
