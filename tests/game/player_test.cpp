// The player: local input into moves, the chat line, and the world tick of walking, looking,
// jumping, falling, pools, damage, death and respawn, from the level start on built maps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <vector>

#include "game/app.h"
#include "game/player/chatline.h"
#include "game/player/input.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/player.h"
#include "game/screen/screen.h"
#include "game/player/players.h"
#include "geometry/random.h"
#include "render/classic/camera.h"
#include "render/classic/sky.h"
#include "sound/config.h"
#include "system/input.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "tests/support/movementworld.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

// The input readers keep speeds, weapon, roll and typing state in globals, so a test would
// otherwise inherit the previous one's. Setting head equal to tail empties the key queue. The
// mouse deltas, mousebits and inputcaptured are not touched here; tests that use them set them
// themselves.
void clearcontrols() {
    std::memset(keystate, 0, sizeof keystate);
    keyqueuehead = keyqueuetail = 0;
    localforwardspeed = localstrafespeed = localturnspeed = 0;
    secondforwardspeed = secondstrafespeed = secondturnspeed = 0;
    localweapon = secondweapon = 0;
    localroll = 0;
    previousmousebuttons = 0;
    typingmessage = false;
    typedlength = 0;
    mouseinuse = false;
}

// Returns a reference into keystate through the binding table, so a test can press or release an
// action without knowing which key it is bound to.
uint8_t &key(int binding) { return keystate[keybindings[binding]]; }

class LocalInput : public ::testing::Test {
protected:
    void SetUp() override { clearcontrols(); }
    // Runs after a failed assertion too, so held keys and a captured mouse do not leak into the
    // next test.
    void TearDown() override {
        clearcontrols();
        inputcaptured = false;
    }
};

TEST_F(LocalInput, HoldingForwardReachesTopSpeedAfterSevenSamples) {
    key(BIND_FORWARD) = 1;
    // Each sample adds a net 18: six samples give 108, and the seventh would give 126 but the move
    // is held at 119.
    const int expected[] = {18, 36, 54, 72, 90, 108, 119, 119, 119};
    for (int sample : expected) {
        readlocalinput();
        EXPECT_EQ(localmove.forward, sample);
    }
    // The stored speed may run past what is sent: 121 is kept while the move carries 119. After
    // release, 25 samples must bring it to exactly 0, not past it.
    EXPECT_EQ(localforwardspeed, 121);
    key(BIND_FORWARD) = 0;
    for (int k = 0; k < 25; ++k) readlocalinput();
    EXPECT_EQ(localforwardspeed, 0);
    EXPECT_EQ(localmove.forward, 0);
}

TEST_F(LocalInput, TurnKeysTurnOrStrafeAndDecay) {
    // Left turns are negative but left strafes positive. With BIND_STRAFE held a turn key leaves
    // the turn speed at 0 and gives the same 18 or -18 as the matching strafe key.
    struct Case {
        int binding;
        bool strafe;
        int32_t turn, sideways;  // after one sample
    } cases[] = {
        {BIND_TURNLEFT, false, -12, 0},
        {BIND_TURNRIGHT, false, 12, 0},
        {BIND_TURNLEFT, true, 0, 18},
        {BIND_TURNRIGHT, true, 0, -18},
        {BIND_STRAFELEFT, false, 0, 18},
        {BIND_STRAFERIGHT, false, 0, -18},
    };
    for (const Case &c : cases) {
        // Speeds build up from sample to sample, so each case has to begin from zero for its
        // one-sample value to hold.
        clearcontrols();
        key(c.binding) = 1;
        if (c.strafe) key(BIND_STRAFE) = 1;
        readlocalinput();
        EXPECT_EQ(localturnspeed, c.turn) << c.binding;
        EXPECT_EQ(localstrafespeed, c.sideways) << c.binding;
    }
    clearcontrols();
    key(BIND_TURNRIGHT) = 1;
    for (int k = 0; k < 20; ++k) readlocalinput();
    EXPECT_EQ(localturnspeed, 91) << "127 after the key, less the decay";
    EXPECT_EQ(localmove.turn, 91);
}

TEST_F(LocalInput, ButtonsWeaponKeysAndMouse) {
    // The key at KEYCODE_NUMBERONE + n picks weapon n, which travels in the button word shifted up
    // by BUTTON_WEAPONSHIFT.
    keystate[KEYCODE_NUMBERONE + 2] = 1;  // weapon 2
    key(BIND_FIRE) = 1;
    key(BIND_RUN) = 1;
    key(BIND_STANDHIGH) = 1;
    readlocalinput();
    EXPECT_EQ(localmove.buttons, (2 << BUTTON_WEAPONSHIFT) | BUTTON_FIRE | BUTTON_RUN | BUTTON_RISE);
    EXPECT_EQ(keystate[KEYCODE_NUMBERONE + 2], 0) << "a weapon key is taken once";
    key(BIND_FIRE) = 2;  // a key state other than 1 is not a press
    readlocalinput();
    EXPECT_FALSE(localmove.buttons & BUTTON_FIRE);

    clearcontrols();
    mouseinuse = true;
    inputcaptured = true;
    // clearcontrols leaves these alone, and a leftover delta would add to the motion below.
    mousedx = mousedy = 0;
    mousebits = 0;
    // Mouse motion counts eightfold: 3 across gives turn 24, and 2 along the other axis gives
    // forward -16, with the sign reversed.
    mousemotionevent(3, 2);
    mousebuttonevent(0, true);
    readlocalinput();
    EXPECT_EQ(localmove.turn, 24);
    EXPECT_EQ(localmove.forward, -16);
    EXPECT_TRUE(localmove.buttons & BUTTON_FIRE);
    // Weapon 0 fires again at every sample while the button stays down; others need a new press.
    readlocalinput();
    EXPECT_TRUE(localmove.buttons & BUTTON_FIRE);
    localweapon = 3;
    readlocalinput();
    readlocalinput();
    EXPECT_FALSE(localmove.buttons & BUTTON_FIRE);
    // Teardown does not reset mousebits, so the button is let go here; otherwise it would still
    // count as held in a later test that uses the mouse.
    mousebuttonevent(0, false);
    mouseinuse = false;
    inputcaptured = false;
}

// A full roll is 2048 units and the view returns by 6 a sample. From 2040 the near way is upward,
// so it goes to 2046 on its way to the wrap at 2048, not down through 1024.
TEST_F(LocalInput, ViewRollReturnsByTheShorterWay) {
    keystate[KEYCODE_ROLLLEFT] = 1;
    readlocalinput();
    EXPECT_EQ(localroll, 6);
    keystate[KEYCODE_ROLLLEFT] = 0;
    readlocalinput();
    EXPECT_EQ(localroll, 0);
    localroll = 2040;
    readlocalinput();
    EXPECT_EQ(localroll, 2046);
    localroll = 1024;
    readlocalinput();
    EXPECT_EQ(localroll, 1024) << "exactly half a turn has no shorter way";
    // The apostrophe key adds a quarter turn: 1024 + 512 = 1536.
    keystate[KEYCODE_APOSTROPHE] = 1;
    readlocalinput();
    EXPECT_EQ(localroll, 1536);
}

TEST_F(LocalInput, DisplayKeysCycleTheSkyAndTheShadeDistance) {
    // Both settings are globals that clearcontrols does not restore, so they are saved here and
    // put back before the chase view part.
    const int8_t sky = skytype;
    const int32_t shade = shadedistance;
    skytype = 2;
    keystate[KEYCODE_P] = 1;
    readlocalinput();
    EXPECT_EQ(skytype, 0);
    EXPECT_EQ(keystate[KEYCODE_P], 0);
    keystate[KEYCODE_LEFTALT] = 1;
    keystate[KEYCODE_KEYPADMINUS] = 1;
    // Each start value lies near one end of the range, so a single step meets the limit: 15000
    // rises to 16384 with keypad minus, and 140 falls to 128 with keypad plus.
    shadedistance = 15000;
    readlocalinput();
    EXPECT_EQ(shadedistance, 16384);
    keystate[KEYCODE_KEYPADMINUS] = 0;
    keystate[KEYCODE_KEYPADPLUS] = 1;
    shadedistance = 140;
    readlocalinput();
    EXPECT_EQ(shadedistance, 128);
    skytype = sky;
    shadedistance = shade;

    // A negative chasedistance means the chase view is off. The angle starts at 300 to show that
    // switching on resets it.
    chasedistance = -1;
    chaseangle = 300;
    keystate[KEYCODE_V] = 1;
    readlocalinput();
    EXPECT_EQ(chasedistance, 0) << "the chase view comes on close up";
    EXPECT_EQ(chaseangle, 0);
    // V toggles, and is pressed afresh for the second switch.
    keystate[KEYCODE_V] = 1;
    readlocalinput();
    EXPECT_EQ(chasedistance, -1);
}

TEST_F(LocalInput, SecondPlayerOnTheKeypad) {
    keystate[KEYCODE_KEYPAD8] = 1;
    keystate[KEYCODE_KEYPAD4] = 1;
    keystate[KEYCODE_KEYPADSLASH] = 1;
    readsecondlocalinput();
    EXPECT_EQ(secondlocalmove.forward, 18);
    EXPECT_EQ(secondlocalmove.turn, -12);
    // Only keypad 8, 4 and slash are down, yet BUTTON_RUN is in the move: the second player runs
    // without a key for it. Slash has moved the weapon from 0 to 1.
    EXPECT_EQ(secondlocalmove.buttons, BUTTON_RUN | (1 << BUTTON_WEAPONSHIFT));
    keystate[KEYCODE_KEYPAD1] = 1;  // keypad 4 now strafes
    // Slash is set again before each sample because one press advances the weapon once; the three
    // presses of this test go 1, 2, 0.
    keystate[KEYCODE_KEYPADSLASH] = 1;
    readsecondlocalinput();
    EXPECT_EQ(secondstrafespeed, 18);
    keystate[KEYCODE_KEYPADSLASH] = 1;
    readsecondlocalinput();
    EXPECT_EQ(secondweapon, 0) << "the weapon cycles 0, 1, 2 and back";
}

void press(int code) { queuekeypress(code); }

// Typed characters come from the key queue, while the repeat of a held Backspace comes from
// keystate. The test drives the two separately: press() leaves keystate alone, and setting
// keystate queues nothing.
TEST_F(LocalInput, ChatLineHoldsAtMost159CharactersAndBackspaceRepeats) {
    keystate[keybindings[BIND_CHAT]] = 1;
    readlocalinput();
    ASSERT_TRUE(typingmessage);
    // The queue holds 32 presses: type in batches, one sample each.
    for (int batch = 0; batch < 17; ++batch) {
        // 17 batches of 10 make 170 characters, 11 more than fit; the surplus is dropped and the
        // last one kept is at index 158.
        for (int k = 0; k < 10; ++k) press(0x1E);  // a
        readlocalinput();
    }
    EXPECT_EQ(typedlength, 159);
    EXPECT_EQ(typedtext[158], 'a');
    keystate[KEYCODE_LEFTSHIFT] = 1;
    // Both presses are handled in order within one sample: 159 drops to 158, then the shifted
    // letter fills the freed place.
    press(KEYCODE_BACKSPACE);
    press(0x1E);
    readlocalinput();
    EXPECT_EQ(typedlength, 159);
    EXPECT_EQ(typedtext[158], 'A');
    keystate[KEYCODE_LEFTSHIFT] = 0;

    keystate[KEYCODE_BACKSPACE] = 1;
    for (int k = 0; k < 10; ++k) readlocalinput();
    EXPECT_EQ(typedlength, 159) << "held Backspace waits 10 samples";
    // After the ten waiting samples each further sample deletes one character, so two of them give
    // 157.
    readlocalinput();
    readlocalinput();
    EXPECT_EQ(typedlength, 157);
    keystate[KEYCODE_BACKSPACE] = 0;

    press(KEYCODE_ENTER);
    readlocalinput();
    EXPECT_FALSE(typingmessage);
    EXPECT_EQ(typedlength, 0);
}

// Backspace with nothing left to delete closes the line just as Tab does, so typing ends without
// Enter.
TEST_F(LocalInput, BackspaceOnAnEmptyLineAndTabEndTyping) {
    for (int code : {KEYCODE_BACKSPACE, KEYCODE_TAB}) {
        starttyping();
        press(code);
        readlocalinput();
        EXPECT_FALSE(typingmessage) << code;
    }
    // 0x47 is 7 on the keypad, which ignores Shift; 0x02 is the 1 key of the top row, which does
    // not.
    EXPECT_EQ(layoutcharacter(0x47, false), '7');
    EXPECT_EQ(layoutcharacter(0x47, true), '7');
    EXPECT_EQ(layoutcharacter(0x3B, false), 0) << "F1 types nothing";
    EXPECT_EQ(layoutcharacter(0x02, true), '!');
}

// The world side: levels written as map files and started the way the game starts them.
class PlayerTick : public ::testing::Test {
public:
    static void SetUpTestSuite() { fillmovementtables(); }
    void SetUp() override { clearcontrols(); }

    // Builds the plan into a map file and loads it, so tests go through the real map reader. The
    // player list must exist before the level is set up, and the spawn comes last, once timers and
    // speeds are cleared. It can be called repeatedly in one test.
    void start(const MapPlan &plan) {
        makesingleplayerlist();
        ASSERT_EQ(setuplevel(writeplanfile(plan, "level.map").c_str()), 0);
        // The level start keeps pool timers and vertical speeds; each test starts from rest.
        for (PlayerRec &p : players) {
            p.pooltimer = 0;
            p.verticalvelocity = 0;
        }
        spawnplayer(0);
    }
    // Follows the game's order: the move is placed in player 0's slot, queued, and then consumed
    // by runtick. It is static and public so that runstream, which is outside the fixture, can
    // call it.
    static void tick(MoveRec move = {}) {
        playermove[0] = move;
        queueplayermoves();
        runtick();
    }
    // MoveRec holds forward, strafe and turn first and the buttons last; the brace lists in the
    // tests below rely on that order.
    static MoveRec forward(int8_t speed, uint16_t buttons = 0) { return {speed, 0, 0, 0, buttons}; }
    // A reference to the global slot, so it stays valid and shows the new state after each
    // start().
    PlayerRec &me = players[0];
};

MapPlan plainroom() {
    MapPlan plan = fixtureoneroomplan();
    plan.sprites.clear();
    return plan;
}

TEST_F(PlayerTick, TheLevelStartsFromTheMapsStart) {
    MapPlan plan = plainroom();
    plan.start = {700, 900, FIXTUREEYE, 300, 0};
    start(plan);
    EXPECT_EQ(me.x, 700);
    EXPECT_EQ(me.y, 900);
    EXPECT_EQ(me.angle, 300);
    EXPECT_EQ(me.health, 100);
    EXPECT_EQ(randomseed, 17u);
    EXPECT_EQ(gameclock, 0);
    ASSERT_GE(me.sprite, 0);
    // z grows downward, so adding the eye height to the eye's z puts the sprite at the player's
    // feet.
    EXPECT_EQ(sprites[me.sprite].z, FIXTUREEYE + PLAYEREYEHEIGHT);
    EXPECT_EQ(setuplevel("/nonexistent/missing.map"), -1);
    EXPECT_EQ(me.x, 700) << "a refused map leaves the level as it was";
}

TEST_F(PlayerTick, AMissingMapEndsTheGameWithItsReasonAndAFailingStatus) {
    // EXPECT_EXIT matches only the child's stderr, so stdout is pointed there as well.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            loadlevel("/nonexistent/missing.map");
        },
        ::testing::ExitedWithCode(1), "Map /nonexistent/missing.map refused: not found\nBoard not found\n");
}

TEST_F(PlayerTick, WalksTurnsAndStopsAtTheWall) {
    start(plainroom());
    tick(forward(119));
    EXPECT_EQ(me.moving, 1);
    // At angle 0 this is 119 * 3 / 8 = 44.6, cut to 44, so x becomes 1068.
    EXPECT_EQ(me.x, 1024 + ((16384 * 119 * 3) >> 3 >> 14));
    for (int k = 0; k < 100; ++k) tick(forward(119, BUTTON_RUN));
    // The two bounds allow a gap of only 1 or 2 units short of the wall's clearance.
    EXPECT_LT(me.x, FIXTUREROOM - PLAYERRADIUS);
    EXPECT_GT(me.x, FIXTUREROOM - PLAYERRADIUS - 3);
    EXPECT_EQ(me.y, 1024);
    EXPECT_EQ(sprites[me.sprite].x, me.x);
    tick({0, 0, 111, 0, 0});
    EXPECT_EQ(me.angle, (111 * 3) >> 4);
    EXPECT_EQ(me.moving, 0);
    EXPECT_EQ(sprites[me.sprite].angle, me.angle);
}

TEST_F(PlayerTick, JumpsCrouchesAndLooks) {
    start(plainroom());
    const int32_t standing = FIXTUREFLOOR - PLAYEREYEHEIGHT;
    tick({0, 0, 0, 0, BUTTON_RISE});
    // Up is negative z: the first tick of a jump lifts the eye by 4096 * 3 / 32 = 384.
    EXPECT_EQ(me.z, standing - ((4096 * 3) >> 5));
    int32_t highest = me.z;
    for (int k = 0; k < 200; ++k) {
        tick();
        if (me.z < highest) highest = me.z;
    }
    EXPECT_EQ(me.z, standing) << "gravity brings the player back down";
    for (int k = 0; k < 200; ++k) tick({0, 0, 0, 0, BUTTON_SINK});
    EXPECT_EQ(me.z, standing + 3072);
    for (int k = 0; k < 60; ++k) tick({0, 0, 0, 0, BUTTON_LOOKUP});
    EXPECT_EQ(me.horizon, 200);
    for (int k = 0; k < 60; ++k) tick({0, 0, 0, 0, BUTTON_LOOKDOWN});
    EXPECT_EQ(me.horizon, 0);
}

TEST_F(PlayerTick, FlyingRisesSinksAndMovesAtDoubleSpeed) {
    start(plainroom());
    // The clock starts at 0, so flight lasts through all the ticks below.
    me.flightend = 1000;
    const int32_t startz = me.z;
    tick({0, 0, 0, 0, BUTTON_RISE});
    EXPECT_EQ(me.z, startz - 143) << "-192, less a quarter, then one unit toward 0";
    for (int k = 0; k < 40; ++k) tick();
    EXPECT_LT(me.z, startz - 143) << "no gravity while flying";
    EXPECT_EQ(me.verticalvelocity, 0);
    const int32_t x = me.x;
    tick(forward(119));
    // Doubling comes before the last shift, so the step is 89 and not twice the truncated 44.
    EXPECT_EQ(me.x - x, ((16384 * 119 * 3) >> 3) * 2 >> 14);
}

TEST_F(PlayerTick, FallsOffALedge) {
    start(steprooms(-4000, FIXTURECEILING, false));
    std::vector<int32_t> heights;
    // Walks until the player's whole radius is past the edge; the count only stops a stuck player
    // from looping forever.
    for (int k = 0; k < 200 && me.x < FIXTUREROOM + 2 * PLAYERRADIUS; ++k) tick(forward(60));
    ASSERT_EQ(me.sector, 1);
    for (int k = 0; k < 100; ++k) {
        tick();
        heights.push_back(me.z);
    }
    EXPECT_EQ(me.z, FIXTUREFLOOR + 4000 - PLAYEREYEHEIGHT);
    // Gravity: the drop speeds up tick by tick rather than jumping to the floor.
    EXPECT_GT(heights[3] - heights[2], heights[1] - heights[0]);
    EXPECT_GT(heights[1] - heights[0], 0);
}

TEST_F(PlayerTick, DriftsInAPool) {
    MapPlan plan = plainroom();
    plan.sectors[0].primarytag = 4;
    plan.start.z = FIXTUREFLOOR - 2048;
    start(plan);
    tick();
    EXPECT_EQ(me.pooltimer, 117);
    for (int k = 0; k < 20; ++k) tick();
    EXPECT_LT(me.x, 1024 - 20 * 2);
    EXPECT_LT(me.y, 1024 - 20 * 2);
    // Equal offsets also show that no input or wall has disturbed the drift.
    EXPECT_EQ(me.x - 1024, me.y - 1024) << "the current pulls along both axes alike";
    EXPECT_EQ(me.z, FIXTUREFLOOR - 2048);
}

TEST_F(PlayerTick, HealthChangesAndDeath) {
    start(plainroom());
    struct Case {
        int32_t health, delta, after;
        bool dead;
    } cases[] = {
        {100, -100, -1, true}, {100, -99, 1, false}, {990, 50, 999, false}, {-1, 500, -1, true},
        {0, 50, 0, true},
    };
    for (const Case &c : cases) {
        me.health = c.health;
        EXPECT_EQ(adjusthealth(0, c.delta), c.dead) << c.health << " " << c.delta;
        EXPECT_EQ(me.health, c.after);
    }
    EXPECT_EQ(sprites[me.sprite].tile, DEADPLAYERTILE);
}

TEST_F(PlayerTick, ADeadPlayerSinksAndRespawnsAfter53Ticks) {
    start(plainroom());
    tick(forward(100));
    me.ammob = 5;
    me.ammog = 6;
    me.ammom = 7;
    // Given a nonzero value so that the reset at respawn can be seen.
    localforwardspeed = 90;
    ASSERT_TRUE(adjusthealth(0, -100));
    int ticks = 0;
    int32_t lowest = me.z;
    while (me.health < 0 && ticks < 100) {
        tick(forward(119, BUTTON_RISE));
        ++ticks;
        // The lowest view is the largest z. It is sampled only while dead, because the respawn
        // moves the player.
        if (me.health < 0 && me.z > lowest) lowest = me.z;
    }
    EXPECT_EQ(ticks, 53);
    EXPECT_EQ(lowest, FIXTUREFLOOR - PLAYERFOOTROOM) << "the view sinks to the floor";
    EXPECT_EQ(me.health, 100);
    EXPECT_EQ(me.deaths, 1);
    EXPECT_EQ(me.ammob + me.ammog + me.ammom, 0);
    EXPECT_EQ(localforwardspeed, 0);
    EXPECT_EQ(keystate[KEYCODE_NUMBERONE + 1], 1) << "weapon 1 is chosen at the next sample";
    EXPECT_EQ(me.sector, 0);
    EXPECT_EQ(sprites[me.sprite].tile, PLAYERTILE);
    EXPECT_EQ(sprites[me.sprite].scalex, 64);
    int sparks = 0;
    // Walks the linked list of sprites with the spark status; a negative index ends it.
    for (int s = statusfirstsprite[SPARKSTATUS]; s >= 0; s = statusnextsprite[s]) ++sparks;
    EXPECT_EQ(sparks, RESPAWNSPARKS);
}

TEST_F(PlayerTick, CrushedOutsideOrWedgedPlayersAreHurt) {
    MapPlan low = plainroom();
    low.sectors[0].ceiling.height = FIXTUREFLOOR - 2000;
    low.start.z = FIXTUREFLOOR - 1000;
    start(low);
    tick();
    // One tick without enough headroom costs 3 health, and each start() restores 100.
    EXPECT_EQ(me.health, 97);

    start(plainroom());
    me.sector = -1;
    tick();
    EXPECT_EQ(me.health, 97) << "outside every sector";

    MapPlan narrow = plainroom();
    WallSurface wall;
    wall.tile = 1;
    narrow.sectors[0].loops = {rectangleloop(0, 0, 200, 2048, wall)};
    // The room is 200 wide, so the player stands 100 from both side walls and cannot get clear of
    // one without meeting the other.
    narrow.start = {100, 1024, FIXTUREEYE, 0, 0};
    start(narrow);
    tick();
    EXPECT_LT(me.health, 0) << "wedged between two walls";
}

TEST_F(PlayerTick, ViewModeAndMapZoom) {
    start(plainroom());
    EXPECT_EQ(me.viewmode, 3);
    tick({0, 0, 0, 0, BUTTON_VIEWMODE | BUTTON_ZOOMIN});
    EXPECT_EQ(me.viewmode, 1);
    // Zoom goes by the mode the tick began in: this tick ends in mode 1, but the zoom is still
    // 768.
    EXPECT_EQ(me.mapzoom, 768) << "no zoom in the 3D view";
    tick({0, 0, 0, 0, BUTTON_VIEWMODE | BUTTON_ZOOMIN});
    EXPECT_EQ(me.viewmode, 1) << "held, the key does not cycle again";
    EXPECT_EQ(me.mapzoom, 768 + 48);
    // A tick with the button up is needed before the next press counts.
    tick();
    tick({0, 0, 0, 0, BUTTON_VIEWMODE});
    EXPECT_EQ(me.viewmode, 2);
}

// A room and a lower neighbour, a blocking sprite, a pool: enough for every step to matter.
MapPlan busyplan() {
    // The neighbour's floor is 600 lower and its ceiling 4096 higher.
    MapPlan plan = steprooms(-600, FIXTURECEILING - 4096, false);
    plan.sectors[1].primarytag = 4;
    SpriteRec sprite{};
    sprite.x = 1500;
    sprite.y = 1400;
    sprite.z = FIXTUREFLOOR;
    sprite.tile = 76;
    sprite.scalex = sprite.scaley = 64;
    sprite.clipradius = 32;
    sprite.flags = SPRITE_BLOCKING;
    plan.sprites.push_back(sprite);
    return plan;
}

uint64_t worldhash() {
    uint64_t hash = 1469598103934665603ull;
    auto feed = [&hash](const void *data, size_t bytes) {
        const auto *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    };
    for (const PlayerRec &p : players) {
        // Fields are copied into a plain array so that padding bytes in PlayerRec cannot alter the
        // hash. A field not listed here goes unchecked.
        const int32_t fields[] = {p.x, p.y, p.z, p.angle, p.sector, p.horizon, p.verticalvelocity,
                                  p.mapzoom, p.sprite, p.deaths, p.health, p.viewmode, p.moving,
                                  p.pooltimer, p.previousbuttons};
        feed(fields, sizeof fields);
    }
    feed(sprites, sizeof sprites);
    feed(&randomseed, sizeof randomseed);
    return hash;
}

uint64_t runstream(PlayerTick &test, uint32_t streamseed) {
    test.start(busyplan());
    uint32_t state = streamseed;
    for (int k = 0; k < 1500; ++k) {
        // Unsigned arithmetic wraps, so a seed gives the same moves on every platform.
        state = state * 1103515245u + 12345u;
        const auto bits = static_cast<uint16_t>(state >> 8);
        MoveRec move{static_cast<int8_t>(state >> 24), static_cast<int8_t>((state >> 16) & 0x3F),
                     static_cast<int8_t>((state >> 12) & 0x1F), 0,
                     static_cast<uint16_t>(bits & (BUTTON_RISE | BUTTON_SINK | BUTTON_RUN | BUTTON_LOOKUP))};
        // Kills the player once, early enough for the respawn to fall within the 1500 ticks.
        if (k == 700) adjusthealth(0, -1000);
        PlayerTick::tick(move);
    }
    return worldhash();
}

TEST_F(PlayerTick, TheSameMovesGiveTheSameWorld) {
    const uint64_t first = runstream(*this, 99);
    // Read before the second run restarts the level. That run begins from a played world, so
    // hashed state that survives a level start would make the hashes differ.
    const int16_t deaths = me.deaths;
    const uint64_t second = runstream(*this, 99);
    EXPECT_EQ(first, second);
    EXPECT_EQ(deaths, 1);
    EXPECT_NE(runstream(*this, 100), first) << "the hash sees the moves";
}

}  // namespace
