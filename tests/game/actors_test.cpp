// Actors on small built levels: sleeping monsters waking, monsters at a ledge, creatures
// breeding with their genes, pickups and their countdowns, and the effects' timers.
#include <gtest/gtest.h>

#include <cstring>

#include "game/actors/actors.h"
#include "game/actors/creatures.h"
#include "game/actors/monsters.h"
#include "game/actors/pickups.h"
#include "game/loop.h"
#include "game/player/input.h"
#include "game/player/players.h"
#include "geometry/random.h"
#include "net/playerlist.h"
#include "system/keyboard.h"
#include "tests/support/actorworld.h"
#include "world/spritelists.h"

namespace {

// Builds a small level for each case, puts actors into it, runs the game or a single routine, and
// checks the sprites and the player afterwards. The tests work on the engine's global arrays:
// world.start loads a plan, the sprites are then found through status or sector lists, and tick
// moves the game on. Status tells what an actor currently is, so several checks watch a sprite
// pass from one status to another. Loops start a new world for each case, so sprite numbers have
// to be looked up again after each start.
class Actors : public ::testing::Test {
protected:
    ActorWorld world;
    // Refers to the slot in the array, so it shows the state of player 0 after every new start.
    PlayerRec &me = players[0];
    static void tick(MoveRec move = {}) { ActorWorld::tick(move); }
};

WallSurface plainwall() {
    WallSurface wall;
    wall.tile = 1;
    return wall;
}

// A sleeping monster at the middle of a 4096 room facing +x; the player at (x, 2048).
MapPlan sleeperroom(int32_t playerx) {
    MapPlan plan = openroom(4096, -32768, playerx, 2048, 0, plainwall());
    SpriteRec monster = plansprite(0, 2048, 2048, FIXTUREFLOOR, MONSTERTILE, STATUS_SLEEPER);
    monster.angle = 0;
    plan.sprites.push_back(monster);
    return plan;
}

TEST_F(Actors, ASleepingMonsterWakesOnlyForAPlayerInFrontOfIt) {
    // The sleeper stands at x 2048, so 3584 is 1536 in front of it and 512 is 1536 behind. The
    // distance is equal and only the side differs.
    for (const auto &[playerx, wakes] : {std::pair{3584, true}, std::pair{512, false}}) {
        world.start(sleeperroom(playerx));
        const int monster = ActorWorld::liststatus(STATUS_SLEEPER).at(0);
        for (int k = 0; k < 64; k++) tick();
        EXPECT_EQ(sprites[monster].status, wakes ? STATUS_MONSTER : STATUS_SLEEPER) << "player at x " << playerx;
    }
}

// Each player a sleeper sees greets it with its sound, and each sound draws a pitch from the
// world's random sequence.
TEST_F(Actors, ASleepingMonsterSpeaksOnceForEveryPlayerItSees) {
    world.start(sleeperroom(3584));
    // Links player 1 behind player 0 by hand; -1 ends the list.
    nextplayer[0] = 1;
    nextplayer[1] = -1;
    playercount = 2;
    spawnplayer(1);
    // This is 1024 ahead of the sleeper and 512 to its side, so player 1 is in its view as well.
    players[1].x = 3072;
    players[1].y = 2560;
    players[1].z = players[0].z;
    players[1].sector = players[0].sector;
    const int monster = ActorWorld::liststatus(STATUS_SLEEPER).at(0);
    worldticks = monster;
    // Two draws made in advance give the seed to expect after two sounds. The seed is then put
    // back, so the routine under test starts from the same point, and another number of draws
    // would show as a different seed.
    const uint32_t start = randomseed;
    nextrandom();
    nextrandom();
    const uint32_t twodraws = randomseed;
    randomseed = start;
    runsleepingmonsters();
    EXPECT_EQ(sprites[monster].status, STATUS_MONSTER);
    EXPECT_EQ(randomseed, twodraws);
    EXPECT_EQ(ActorWorld::liststatus(STATUS_MONSTER).at(0), monster);
}

// With the middle 8192 above the feet, a rise of 4096 puts the lower floor 12288 below it, and
// 4097 makes that 12289. The limit lies between the two.
TEST_F(Actors, AMonsterTurnsAtALedgeHigherThanItsDropButStepsDownALowerOne) {
    // The drop is measured from the monster's middle, half its height (8192) above its feet.
    for (const auto &[rise, walksoff] : {std::pair{16384, false}, std::pair{4097, false}, std::pair{4096, true}}) {
        MapPlan plan = steprooms(rise, -65536, false);
        plan.sectors[0].ceiling.height = -65536;
        plan.start = {256, 256, FIXTUREEYE, 0, 0};
        // Heights grow downwards, so subtracting the rise puts the monster on the higher floor.
        SpriteRec monster = plansprite(1, 2560, 1024, FIXTUREFLOOR - rise, MONSTERTILE, STATUS_MONSTER);
        monster.angle = 1024;  // toward the lower room
        plan.sprites.push_back(monster);
        world.start(plan);
        const int m = ActorWorld::liststatus(STATUS_MONSTER).at(0);
        bool left = false;  // stands on the lower floor
        // Ends at the first tick on the lower floor; 400 ticks bound the cases where the monster
        // stays up.
        for (int k = 0; k < 400 && !left; k++) {
            tick();
            // z holds the monster's middle, so standing on the lower floor reads as 8192 above it.
            left = sprites[m].z == FIXTUREFLOOR - 8192;
        }
        EXPECT_EQ(left, walksoff) << "ledge of " << rise;
        if (!walksoff) {
            EXPECT_NE(sprites[m].angle, 1024) << "it turned away";
        }
    }
}

TEST_F(Actors, AChildCreatureStartsWithItsParentsGenesBeforeTheParentMutates) {
    // A breeder that sees the player; the seed is searched for a tick where it breeds.
    MapPlan plan = openroom(4096, -32768, 512, 2048, 0, plainwall());
    SpriteRec creature = plansprite(0, 3072, 2048, FIXTUREFLOOR, CREATURETILE, STATUS_CREATURE);
    plan.sprites.push_back(creature);
    int bred = 0, mutated = 0;
    for (uint32_t seed = 1; seed < 400 && bred < 20; seed++) {
        world.start(plan);
        const int parent = ActorWorld::liststatus(STATUS_CREATURE).at(0);
        sprites[parent].primarytag = GENE_BREEDS | 0x03;
        // Copied before any tick, because the parent may change its own tag once it has bred and
        // the child has to match the earlier value.
        const int16_t genes = sprites[parent].primarytag;
        randomseed = seed;
        while (ActorWorld::liststatus(STATUS_CREATURE).size() == 1 && gameclock < 3 * 80) tick();
        const std::vector<int> creatures = ActorWorld::liststatus(STATUS_CREATURE);
        // The ticks end at a birth or when the clock reaches 240. A seed without a birth by then
        // is passed over.
        if (creatures.size() < 2) continue;
        bred++;
        // The new sprite stands at the head of the status list, so the child comes first and the
        // parent after it.
        const SpriteRec &child = sprites[creatures[0]];
        EXPECT_EQ(child.primarytag, genes);
        EXPECT_EQ(child.ownerid, parent);
        EXPECT_EQ(child.scalex, CREATUREBIRTHSIZE);
        mutated += sprites[parent].primarytag != genes;
    }
    EXPECT_GE(bred, 20);
    // Not each birth changes the parent, so a single mutation among the counted births is enough.
    EXPECT_GT(mutated, 0) << "some parents mutate their genes after breeding";
}

TEST_F(Actors, ACreatureGrowsToFullSizeBeforeItActs) {
    MapPlan plan = openroom(4096, -32768, 512, 2048, 0, plainwall());
    SpriteRec creature = plansprite(0, 3072, 2048, FIXTUREFLOOR, CREATURETILE, STATUS_CREATURE);
    creature.scalex = creature.scaley = CREATUREBIRTHSIZE;
    plan.sprites.push_back(creature);
    SpriteRec unborn = plansprite(0, 3072, 1024, FIXTUREFLOOR, CREATURETILE, STATUS_CREATURE);
    // One below the birth size, this creature is not grown at all and serves as the contrast to
    // the first.
    unborn.scalex = unborn.scaley = CREATUREBIRTHSIZE - 1;
    plan.sprites.push_back(unborn);
    world.start(plan);
    const std::vector<int> creatures = ActorWorld::liststatus(STATUS_CREATURE);
    ASSERT_EQ(creatures.size(), 2u);
    for (int k = 0; k < 26; k++) tick();
    for (const int c : creatures) {
        // The two are told apart by y, which works because neither has moved yet.
        const bool grows = sprites[c].y == 2048;
        EXPECT_EQ(sprites[c].scaley, grows ? CREATUREFULLSIZE : CREATUREBIRTHSIZE - 1);
        EXPECT_EQ(sprites[c].x, 3072) << "neither has moved yet";
    }
}

// Player 0 at (1024, 1024) in a plain room, a pickup at (1024 + dx, 1024).
struct PickupCase {
    int16_t tile;
    int32_t health, ammob, ammom, ammog;  // after taking it
    // The value gameword starts from when the pickup is taken, before the same tick takes 3 off
    // it.
    int16_t countdown;
    int weaponkey;  // key code held afterwards, or 0
};

TEST_F(Actors, EveryPickupKindGivesWhatItsTableSaysAndComesBack) {
    // Health is set to 50 before each case, so 55 means that the pickup gave 5, and 50 that it
    // gave none.
    const PickupCase cases[] = {
        {HEALTHSMALLTILE, 55, 0, 0, 0, 7200, 0},
        {HEALTHLARGETILE, 75, 0, 0, 0, 21600, 0},
        {HEALTHHEARTTILE, 66, 0, 0, 0, 128 * 90, 0},
        {HEALTHMEDIUMTILE, 65, 0, 0, 0, 14400, 0},
        {AMMOBTILE, 50, 64, 0, 0, 128 * 60, KEYCODE_NUMBERONE + 2},
        {AMMOMTILE, 50, 0, 64, 0, 128 * 90, KEYCODE_NUMBERONE + 3},
        {AMMOGTILE, 50, 0, 0, 64, 128 * 120, KEYCODE_NUMBERONE + 4},
        {FLIGHTTILE, 50, 0, 0, 0, 128 * 120, 0},
    };
    for (const PickupCase &c : cases) {
        MapPlan plan = openroom(2048, -16384, 1024, 1024, 0, plainwall());
        plan.sprites.push_back(plansprite(0, 1200, 1024, FIXTUREFLOOR, c.tile));
        world.start(plan);
        me.health = 50;
        // Cleared so that a weapon key found held afterwards comes from this pickup and not from
        // an earlier case.
        std::memset(keystate, 0, sizeof keystate);
        // The sector's list holds the player's sprite and the pickup, so the pickup is either its
        // head or the one after the player.
        const int pickup = sectorfirstsprite[0] == me.sprite ? sectornextsprite[me.sprite] : sectorfirstsprite[0];
        tick();
        SCOPED_TRACE(c.tile);
        EXPECT_EQ(me.health, c.health);
        EXPECT_EQ(me.ammob, c.ammob);
        EXPECT_EQ(me.ammom, c.ammom);
        EXPECT_EQ(me.ammog, c.ammog);
        if (c.weaponkey) {
            EXPECT_EQ(keystate[c.weaponkey], 1);
        }
        if (c.tile == FLIGHTTILE) {
            // The clock stands at 3 after the first tick, and the flight lasts 128 * 60 = 7680
            // beyond that.
            EXPECT_EQ(me.flightend, 3 + 128 * 60);
        }
        ASSERT_EQ(sprites[pickup].status, STATUS_TAKENPICKUP);
        EXPECT_TRUE(sprites[pickup].flags & SPRITE_INVISIBLE);
        EXPECT_EQ(sprites[pickup].gameword, c.countdown - 3) << "counted down once in the same tick";
        // From 4 one tick leaves 1, so the pickup is still away; the next would go below zero,
        // which brings it back and sets gameword to -1.
        sprites[pickup].gameword = 4;
        tick();
        EXPECT_EQ(sprites[pickup].status, STATUS_TAKENPICKUP);
        tick();
        EXPECT_EQ(sprites[pickup].status, STATUS_INERT) << "shown again";
        EXPECT_FALSE(sprites[pickup].flags & SPRITE_INVISIBLE);
        EXPECT_EQ(sprites[pickup].gameword, -1);
    }
}

// The reach is measured as the sum of both distances and must stay below 512: 256 + 256 = 512 is
// too far, while 255 + 256 and 300 + 211 both give 511 and are taken.
TEST_F(Actors, APickupIsTakenWithinReachAndADroppedOneIsGoneOnceTaken) {
    struct ReachCase {
        int32_t dx, dy;
        int16_t status;
        bool taken;
    } cases[] = {
        {512, 0, STATUS_INERT, false}, {511, 0, STATUS_INERT, true}, {256, 256, STATUS_INERT, false},
        {255, 256, STATUS_INERT, true}, {-300, 211, STATUS_INERT, true}, {100, 0, STATUS_DROPPEDITEM, true},
    };
    for (const ReachCase &c : cases) {
        MapPlan plan = openroom(2048, -16384, 1024, 1024, 0, plainwall());
        plan.sprites.push_back(plansprite(0, 1024 + c.dx, 1024 + c.dy, FIXTUREFLOOR, HEALTHSMALLTILE, c.status));
        world.start(plan);
        const int pickup = sectorfirstsprite[0] == me.sprite ? sectornextsprite[me.sprite] : sectorfirstsprite[0];
        // Called directly instead of through tick, so nothing else in the game can change the
        // outcome.
        checkpickups(0, 0);
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(me.health, c.taken ? 105 : 100);
        if (c.status == STATUS_DROPPEDITEM) {
            // A deleted sprite shows a status of at least STATUSLIMIT. Unlike a placed pickup, a
            // dropped one has no countdown after which it returns.
            EXPECT_GE(sprites[pickup].status, STATUSLIMIT) << "removed";
        }
    }
}

TEST_F(Actors, PickupsFarAboveOrBelowTheEyeAreNotTaken) {
    for (const auto &[z, taken] : {std::pair{FIXTUREFLOOR, true}, std::pair{-16384, false}}) {
        MapPlan plan = openroom(2048, -16384, 1024, 1024, 0, plainwall());
        // At 76 to the side both pickups are well within reach, so height alone decides.
        plan.sprites.push_back(plansprite(0, 1100, 1024, z, HEALTHSMALLTILE));
        world.start(plan);
        checkpickups(0, 0);
        EXPECT_EQ(me.health, taken ? 105 : 100) << "pickup at z " << z;
    }
}

TEST_F(Actors, EffectTimersRunOutAndSplashesPlayTheirPictures) {
    world.start(openroom(2048, -16384, 1024, 1024, 0, plainwall()));
    const int puff = addsprite(0, STATUS_PUFF), splash = addsprite(0, STATUS_SPLASH), flash = addsprite(0, STATUS_FLASH);
    for (const int i : {puff, splash, flash}) {
        sprites[i].x = sprites[i].y = 512;
        sprites[i].z = -4096;
        // Each tick takes 3 off, and the sprite goes once the count falls below zero. 63 is down
        // to 0 after 21 ticks and ends in the 22nd; 31 is down to 1 after 10 and ends in the 11th.
        sprites[i].primarytag = 63;
        sprites[i].tile = FLASHTILE;
    }
    sprites[flash].primarytag = 31;
    std::vector<int16_t> pictures;
    for (int k = 0; k < 21; k++) {
        tick();
        // Pictures are noted only while the splash exists, so a deleted sprite's tile cannot slip
        // in.
        if (sprites[splash].status == STATUS_SPLASH) pictures.push_back(sprites[splash].tile);
    }
    EXPECT_EQ(sprites[puff].status, STATUS_PUFF) << "63 lasts 21 ticks";
    // The puff rises by 192 a tick, and up is negative: 21 * 192 = 4032, which takes it from -4096
    // to -8128.
    EXPECT_EQ(sprites[puff].z, -4096 - 21 * 192);
    EXPECT_GE(sprites[flash].status, STATUSLIMIT) << "31 lasts 10 ticks";
    EXPECT_EQ(pictures.front(), SPLASHTILE);
    EXPECT_EQ(pictures.back(), SPLASHTILE + 3);
    tick();
    EXPECT_GE(sprites[puff].status, STATUSLIMIT);
    EXPECT_GE(sprites[splash].status, STATUSLIMIT);
}

}  // namespace
