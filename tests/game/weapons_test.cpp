// Weapons on small built levels: the firing rules, the traced shot and what it strikes,
// projectiles' bounces and impacts, seekers, grenades, explosions, turrets and ammunition.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/actors/actors.h"
#include "game/actors/creatures.h"
#include "game/effects/effects.h"
#include "game/effects/usesector.h"
#include "game/loop.h"
#include "game/player/input.h"
#include "game/player/players.h"
#include "game/weapons/ammo.h"
#include "game/weapons/explode.h"
#include "game/weapons/projectiles.h"
#include "game/weapons/walltargets.h"
#include "game/weapons/weapons.h"
#include "geometry/random.h"
#include "tests/support/actorworld.h"
#include "world/spritelists.h"
#include "world/tiles.h"

namespace {

// Shared ground for the weapon tests: each test builds a level with world.start, drives player 0
// by handing a MoveRec to tick, and reads the result from global sprite lists, walls and player
// records.
class Weapons : public ::testing::Test {
protected:
    ActorWorld world;
    PlayerRec &me = players[0];
    static void tick(MoveRec move = {}) { ActorWorld::tick(move); }
    // Packs the fire bit and, shifted above it, the weapon number into the buttons. The movement
    // fields stay zero, so the player neither walks nor turns by input while firing.
    static MoveRec fire(int weapon) {
        return {0, 0, 0, 0, static_cast<uint16_t>(BUTTON_FIRE | (weapon << BUTTON_WEAPONSHIFT))};
    }
    static int count(int status) { return static_cast<int>(ActorWorld::liststatus(status).size()); }
};

// The tag decides how projectiles meet the wall: the bounce tests below pass 8, and the default 0
// gives a plain wall.
WallSurface wallof(int16_t tile, int16_t tag = 0) {
    WallSurface wall;
    wall.tile = tile;
    wall.primarytag = tag;
    return wall;
}

// Player 0 at (512, 1024) facing +x in a 2048 room of `wall`.
MapPlan shootingroom(const WallSurface &wall = wallof(1)) { return openroom(2048, -16384, 512, 1024, 0, wall); }

// New projectiles per tick while `move` is held for `ticks` ticks.
int shotsfired(const MoveRec &move, int ticks, std::vector<int> *firedat = nullptr) {
    // Starts empty, so a projectile still in flight from before the call counts as a shot on the
    // first tick. Callers must begin with none in the air.
    std::set<int> previous;
    int shots = 0;
    for (int k = 0; k < ticks; k++) {
        const int32_t lastfire = players[0].lastfire;
        ActorWorld::tick(move);
        std::set<int> now;
        for (const int i : ActorWorld::liststatus(STATUS_PROJECTILE)) now.insert(i);
        int fired = 0;
        // Sprite indices stand for shots: an index absent one tick ago is a new projectile.
        for (const int i : now) fired += !previous.count(i);
        // The instant weapon is traced rather than flown, so its shots show as a change of
        // lastfire instead of as a new projectile. This caps it at one shot per tick.
        if ((move.buttons >> BUTTON_WEAPONSHIFT) == WEAPON_INSTANT) fired = players[0].lastfire != lastfire;
        if (fired && firedat) firedat->push_back(k);
        shots += fired;
        previous = now;
    }
    return shots;
}

TEST_F(Weapons, WeaponZeroHeldFiresEveryThirdTickAndTheOthersOncePerPress) {
    world.start(shootingroom());
    std::vector<int> at;
    // Ten shots from clock 9 to 90 lie 9 units apart. As they are also three ticks apart, a tick
    // is worth 3 clock units and the first shot falls on the third tick.
    EXPECT_EQ(shotsfired(fire(WEAPON_INSTANT), 30, &at), 10) << "from clock 9 to 90";
    for (size_t k = 1; k < at.size(); k++) EXPECT_EQ(at[k] - at[k - 1], 3);
    for (int weapon = WEAPON_SMALLSHOT; weapon <= WEAPON_SEEKER; weapon++) {
        // A fresh level for each weapon keeps the previous one's projectiles and firing time out
        // of the count.
        world.start(shootingroom());
        me.ammob = me.ammom = me.ammog = 10;
        SCOPED_TRACE(weapon);
        EXPECT_EQ(shotsfired(fire(weapon), 30), 1) << "held";
        // A tick without buttons releases the trigger; without it the next shot would still belong
        // to the same long press.
        tick();
        EXPECT_EQ(shotsfired(fire(weapon), 1), 1) << "pressed again";
        if (weapon >= WEAPON_GRENADE) {
            // The 30 rounds handed out lose one for each of the two shots. Summing the three
            // counters spares the test from knowing which one a weapon draws on.
            EXPECT_EQ(me.ammob + me.ammom + me.ammog, 28);
        }
    }
}

TEST_F(Weapons, WithoutAmmunitionTheLocalPlayerFallsBackWithoutFiring) {
    for (const auto &[weapon, fallback] : {std::pair{WEAPON_GRENADE, WEAPON_INSTANT},
                                           std::pair{WEAPON_LARGESHOT, WEAPON_SMALLSHOT},
                                           std::pair{WEAPON_SEEKER, WEAPON_SMALLSHOT}}) {
        world.start(shootingroom());
        // The fallback shows in localweapon, the local choice, not in the move already passed in.
        // Setting it to the empty weapon first makes the change visible.
        localweapon = weapon;
        EXPECT_EQ(shotsfired(fire(weapon), 1), 0);
        EXPECT_EQ(me.lastfire, 0);
        EXPECT_EQ(localweapon, fallback);
        // Builds a new localmove from localweapon, which proves that the fallback reaches the
        // buttons of the following move.
        readlocalinput();
        EXPECT_EQ(localmove.buttons >> BUTTON_WEAPONSHIFT, fallback) << "the next sample selects it";
    }
}

TEST_F(Weapons, ADeadPlayerFiresOnlyNowAndThen) {
    world.start(shootingroom());
    std::set<int> seen;
    int shots = 0;
    for (int k = 0; k < 256; k++) {
        // Set again on each pass, so that whatever the tick does to health, the player enters the
        // next one dead.
        me.health = -100;
        // Forgetting the last buttons makes the held trigger a new press every tick, leaving the
        // random test as what limits the rate.
        me.previousbuttons = 0;
        tick(fire(WEAPON_SMALLSHOT));
        std::set<int> now;
        for (const int i : ActorWorld::liststatus(STATUS_PROJECTILE)) now.insert(i);
        for (const int i : now) shots += !seen.count(i);
        seen = now;
    }
    // Of the 128 values of the masked number, 104 to 127 pass, which is 24 in 128, or about 48
    // shots in 256 ticks. The bounds of 32 and 85 leave room for chance on either side.
    EXPECT_GT(shots, 256 / 8);
    EXPECT_LT(shots, 256 / 3) << "(random AND 127) must pass 103";
}

TEST_F(Weapons, AShotMarksATargetWallWhenTheMarkedTileExists) {
    for (const bool exists : {true, false}) {
        world.start(shootingroom(wallof(TARGETWALLTILE)));
        // A tile exists when its size is not zero, so writing the size switches the marked tile on
        // or off.
        tilewidth[MARKEDTARGETTILE] = tileheight[MARKEDTARGETTILE] = exists ? 64 : 0;
        tick(fire(WEAPON_INSTANT));
        // With the tick above this makes four, enough for the shot on the third tick and too few
        // for the one on the sixth.
        for (int k = 0; k < 3; k++) tick(fire(WEAPON_INSTANT));
        int marked = 0;
        for (int w = 0; w < walltotal; w++) marked += walls[w].tile == MARKEDTARGETTILE;
        EXPECT_EQ(marked, exists ? 1 : 0);
        EXPECT_EQ(count(STATUS_PUFF), 0) << "nothing else";
        // Tile sizes are globals, so the marked tile is taken away again before another test can
        // meet it.
        tilewidth[MARKEDTARGETTILE] = tileheight[MARKEDTARGETTILE] = 0;
    }
}

TEST_F(Weapons, ShotsIntoAPoolSplashAndOthersLeavePuffs) {
    MapPlan plan = shootingroom();
    plan.sectors[0].floor.tile = 34;
    world.start(plan);
    me.horizon = 0;  // looking down at the water
    // Three ticks yield exactly one shot, hence exactly one splash.
    for (int k = 0; k < 3; k++) tick(fire(WEAPON_INSTANT));
    EXPECT_EQ(count(STATUS_SPLASH), 1);
    EXPECT_EQ(count(STATUS_PUFF), 0);
    world.start(shootingroom());
    for (int k = 0; k < 3; k++) tick(fire(WEAPON_INSTANT));
    EXPECT_EQ(count(STATUS_PUFF), 1);
    const SpriteRec &puff = sprites[ActorWorld::liststatus(STATUS_PUFF).at(0)];
    // The shot flies along +x to the wall at x = 2048, so the puff must sit more than 40 units in
    // front of it.
    EXPECT_LT(puff.x, 2048 - 40) << "moved back from the wall toward the shooter";
}

TEST_F(Weapons, TracedShotsWoundAndKillAMonsterAndBlowUpACreature) {
    MapPlan plan = shootingroom();
    plan.sprites.push_back(plansprite(0, 1536, 1024, FIXTUREFLOOR, MONSTERTILE, STATUS_SLEEPER));
    world.start(plan);
    const int monster = ActorWorld::liststatus(STATUS_SLEEPER).at(0);
    sprites[monster].angle = 0;  // facing away: it sleeps on
    EXPECT_EQ(sprites[monster].primarytag, 128) << "health from its size";
    int shots = 0;
    while (sprites[monster].tile == MONSTERTILE && shots < 100) {
        tick(fire(WEAPON_INSTANT));
        // lastfire equals the clock only on a tick that fired, so this counts shots rather than
        // ticks.
        shots += me.lastfire == gameclock;
        // At 10 a shot, health runs from 128 down to 18 after the eleventh and 8 after the
        // twelfth; those are the values at which translucency is checked. The tile is tested as
        // well because the tag is no longer the monster's health once it has died.
        if (sprites[monster].tile == MONSTERTILE && sprites[monster].primarytag <= 25) {
            EXPECT_TRUE(sprites[monster].flags & SPRITE_TRANSLUCENT) << "shows its wounds";
        }
    }
    // Twelve shots take 120 of the 128, and the thirteenth kills. The same sprite then becomes the
    // heart, which is why its old index is still valid below.
    EXPECT_EQ(shots, 13) << "10 a shot";
    EXPECT_EQ(sprites[monster].tile, HEALTHHEARTTILE);
    EXPECT_EQ(sprites[monster].status, STATUS_DROPPEDITEM);
    EXPECT_EQ(sprites[monster].z, FIXTUREFLOOR) << "lowered to the floor";
    EXPECT_EQ(count(STATUS_FLASH), 1);

    plan = shootingroom();
    plan.sprites.push_back(plansprite(0, 1536, 1024, FIXTUREFLOOR, CREATURETILE, STATUS_CREATURE));
    world.start(plan);
    // Sixty ticks allow at most 20 shots, so a creature that will not die fails the test instead
    // of hanging it.
    for (int k = 0; k < 60 && count(STATUS_CREATURE) > 0; k++) tick(fire(WEAPON_INSTANT));
    EXPECT_EQ(count(STATUS_CREATURE), 0);
    EXPECT_EQ(count(STATUS_DEBRIS), 1);
}

TEST_F(Weapons, ASeekerStrikingATargetTurnsIntoAPickupAboutHalfTheTime) {
    MapPlan plan = shootingroom();
    SpriteRec target = plansprite(0, 1536, 1024, FIXTUREFLOOR, TARGETWALLTILE);
    target.primarytag = SPRITE_TARGETTAG;
    target.flags = SPRITE_BLOCKING | SPRITE_HITTABLE;
    plan.sprites.push_back(target);
    int pickups = 0, runs = 0;
    for (uint32_t seed = 1; seed <= 400; seed++) {
        world.start(plan);
        me.ammog = 1;
        // Seeded after the level has started and just before firing, so each run draws from its
        // own known sequence.
        randomseed = seed;
        tick(fire(WEAPON_SEEKER));
        for (int k = 0; k < 40 && count(STATUS_PROJECTILE) > 0; k++) tick();
        // A seeker still in flight would have decided nothing, and its run would wrongly count as
        // one without a pickup.
        ASSERT_EQ(count(STATUS_PROJECTILE), 0);
        runs++;
        pickups += count(STATUS_DROPPEDITEM);
    }
    // For 400 runs the limits are 160 and 240. An even chance gives 200 with a standard deviation
    // of 10, so they lie four deviations out.
    EXPECT_GT(pickups, runs * 2 / 5);
    EXPECT_LT(pickups, runs * 3 / 5);
}

TEST_F(Weapons, AGrenadeBetweenBouncyWallsGoesOffOnceItRollsTooSlowly) {
    world.start(shootingroom(wallof(1, 8)));
    me.ammob = 1;
    me.angle = 300;  // a slanting throw, off every wall
    tick(fire(WEAPON_GRENADE));
    ASSERT_EQ(count(STATUS_PROJECTILE), 1);
    // The thrower stands aside: the grenade passes through him.
    sprites[me.sprite].flags = 0;
    const int grenade = ActorWorld::liststatus(STATUS_PROJECTILE).at(0);
    int32_t lastspeed = 0;
    int ticks = 0;
    bool wobbled = false;
    while (sprites[grenade].status == STATUS_PROJECTILE && ticks < 4000) {
        const SpriteRec &g = sprites[grenade];
        // Taken before the tick, so after the loop it holds the squared speed with which the
        // grenade entered the tick that ended it. GRENADESTOPSPEED is compared with the square,
        // not with the speed itself.
        lastspeed = g.velx * g.velx + g.vely * g.vely;
        wobbled |= g.scalex > 16;
        tick();
        ticks++;
    }
    EXPECT_LT(ticks, 4000);
    EXPECT_LT(lastspeed, GRENADESTOPSPEED) << "it went off by itself, not against a wall";
    EXPECT_TRUE(wobbled) << "it swells as it slows";
    EXPECT_EQ(count(STATUS_FLASH), 1);
    EXPECT_EQ(count(STATUS_SPARK), EXPLOSIONSPARKS);
}

TEST_F(Weapons, AnExplosionKillsWhatItSeesInRangeAndPushesTheLocalPlayer) {
    MapPlan plan = shootingroom();
    plan.sprites.push_back(plansprite(0, 1536, 1024, FIXTUREFLOOR, MONSTERTILE, STATUS_SLEEPER));
    plan.sprites.push_back(plansprite(0, 1536, 1536, FIXTUREFLOOR, CREATURETILE, STATUS_CREATURE));
    world.start(plan);
    const int q = addsprite(0, STATUS_PROJECTILE);
    // The blast sits 512 units from the player on one side and from the monster on the other, and
    // about 724 from the creature.
    sprites[q].x = 1024;
    sprites[q].y = 1024;
    sprites[q].z = -4096;
    sprites[q].tile = GRENADETILE;
    // Called directly, without a tick, so all that follows is the work of this one call.
    explode(q);
    // A status of STATUSLIMIT or more belongs to no status list, which marks a removed sprite.
    EXPECT_GE(sprites[q].status, STATUSLIMIT) << "the grenade is gone";
    EXPECT_EQ(count(STATUS_SLEEPER), 0);
    EXPECT_EQ(count(STATUS_DROPPEDITEM), 1);
    EXPECT_EQ(count(STATUS_DEBRIS), 1);
    EXPECT_LT(me.health, 100);
    EXPECT_LT(localforwardspeed, 0) << "pushed back, away from the blast ahead of him";
}

TEST_F(Weapons, ProjectilesBounceOffBumpersAndTaggedWallsAndHitTheirShooterAfterwards) {
    MapPlan plan = shootingroom(wallof(1, 8));
    world.start(plan);
    me.health = 100;
    tick(fire(WEAPON_SMALLSHOT));
    const int q = ActorWorld::liststatus(STATUS_PROJECTILE).at(0);
    bool bounced = false;
    for (int k = 0; k < 60 && sprites[q].status == STATUS_PROJECTILE; k++) {
        tick();
        // Fired along +x, the shot can have a negative velx only after turning back.
        bounced |= sprites[q].velx < 0;
    }
    EXPECT_TRUE(bounced);
    EXPECT_LT(me.health, 100) << "it came back at its shooter";

    // Plain walls this time, so that the bumper alone can send the shot back.
    plan = shootingroom();
    SpriteRec bumper = plansprite(0, 1536, 1024, FIXTUREFLOOR, BUMPERTILE);
    bumper.flags = SPRITE_BLOCKING | SPRITE_HITTABLE;
    plan.sprites.push_back(bumper);
    world.start(plan);
    me.x = 256;
    tick(fire(WEAPON_SMALLSHOT));
    const int r = ActorWorld::liststatus(STATUS_PROJECTILE).at(0);
    bounced = false;
    for (int k = 0; k < 30 && sprites[r].status == STATUS_PROJECTILE && !bounced; k++) {
        tick();
        bounced = sprites[r].velx < 0;
    }
    EXPECT_TRUE(bounced);
    // A bounce clears the owner, which fits the first half of the test, where the returning shot
    // wounds the player who fired it.
    EXPECT_EQ(sprites[r].ownerid, -1);
}

TEST_F(Weapons, AShotAtTheFloorBouncesUpAndASeekerSteersForAMonster) {
    world.start(shootingroom());
    me.horizon = 0;  // straight down at the floor
    tick(fire(WEAPON_SMALLSHOT));
    const int q = ActorWorld::liststatus(STATUS_PROJECTILE).at(0);
    bool rose = false;
    for (int k = 0; k < 20 && sprites[q].status == STATUS_PROJECTILE && !rose; k++) {
        tick();
        // Height grows downward, so a negative velz means rising.
        rose = sprites[q].velz < 0;
    }
    EXPECT_TRUE(rose) << "reflected off the floor";
    EXPECT_EQ(sprites[q].ownerid, -1);

    MapPlan plan = openroom(8192, -32768, 1024, 1024, 0, wallof(1));
    // The monster is 5120 units away along both axes, an angle of 256 where 2048 make a full turn.
    // After a few ticks the seeker should be somewhere on its way there from 0.
    plan.sprites.push_back(plansprite(0, 6144, 6144, FIXTUREFLOOR, MONSTERTILE, STATUS_SLEEPER));
    world.start(plan);
    me.ammog = 1;
    tick(fire(WEAPON_SEEKER));
    const int seeker = ActorWorld::liststatus(STATUS_PROJECTILE).at(0);
    for (int k = 0; k < 8; k++) tick();
    ASSERT_EQ(sprites[seeker].status, STATUS_PROJECTILE);
    const SpriteRec &s = sprites[seeker];
    EXPECT_GT(s.angle, 100) << "turned from +x toward the monster at 45 degrees";
    EXPECT_LT(s.angle, 300);
    // velz counts in units 16 times finer than velx and vely, so its square is divided by 256. The
    // sum is a squared length, and the tolerance of 4096 allows about 4 units of speed around 512.
    const int32_t length = s.velx * s.velx + s.vely * s.vely + s.velz * s.velz / 256;
    EXPECT_NEAR(length, 512 * 512, 512 * 8) << "at the seeker's speed";
}

// Beyond 65535 the squares no longer fit 32 bits; the pull must still be 128 long, not grow
// with the distance.
TEST_F(Weapons, ASeekerPullsAsHardForAFarMonsterAsForANearOne) {
    MapPlan plan = openroom(262144, -32768, 1024, 1024, 512, wallof(1));
    plan.sprites.push_back(plansprite(0, 1024 + 150000, 1024, FIXTUREFLOOR, MONSTERTILE, STATUS_SLEEPER));
    world.start(plan);
    me.ammog = 1;
    tick(fire(WEAPON_SEEKER));
    // The loop that follows stops at the first sideways velocity, so a single pull is measured
    // before a second can add to it.
    const int seeker = ActorWorld::liststatus(STATUS_PROJECTILE).at(0);
    while (sprites[seeker].velx == 0 && sprites[seeker].status == STATUS_PROJECTILE) tick();
    ASSERT_EQ(sprites[seeker].status, STATUS_PROJECTILE);
    // Fired along +y at 512, pulled by 128 along +x, then brought back to 512.
    EXPECT_NEAR(sprites[seeker].velx, 128 * 512 / 528, 4);
    // The pulled vector is about 528 long, the root of 512 * 512 + 128 * 128. Scaled back to 512,
    // its velx is near 124 and its vely near 496.
    EXPECT_GT(sprites[seeker].vely, 480);
}

TEST_F(Weapons, ASeekerOfAPlayerNotInTheGameCollectsNothing) {
    MapPlan plan = shootingroom();
    SpriteRec seeker = plansprite(0, 1024, 1800, FIXTUREFLOOR - 1024, SEEKERTILE, STATUS_PROJECTILE);
    seeker.flags = SPRITE_CENTRED | SPRITE_BLOCKING;
    seeker.clipradius = 16;
    seeker.velx = 512;
    // A projectile's owner is stored as SHOOTERID plus the player's number, here 5, while only
    // player 0 takes part.
    seeker.ownerid = SHOOTERID + 5;
    plan.sprites.push_back(seeker);
    plan.sprites.push_back(plansprite(0, 1300, 1800, FIXTUREFLOOR, HEALTHSMALLTILE));
    world.start(plan);
    const int pickup = ActorWorld::liststatus(STATUS_INERT).at(0);
    ASSERT_EQ(sprites[pickup].tile, HEALTHSMALLTILE);
    // Two ticks at 512 must carry the seeker over the pickup 276 units ahead; otherwise the first
    // half would pass without testing anything. The second half proves the reach with the same
    // path.
    for (int k = 0; k < 2; k++) tick();
    EXPECT_EQ(sprites[pickup].status, STATUS_INERT) << "player 5 is no player of this game";
    EXPECT_FALSE(sprites[pickup].flags & SPRITE_INVISIBLE);

    plan.sprites.back().ownerid = -1;
    // The seeker was pushed just before the pickup, so it is the second sprite from the end.
    plan.sprites[plan.sprites.size() - 2].ownerid = SHOOTERID + 0;
    world.start(plan);
    for (int k = 0; k < 2; k++) tick();
    // The index found in the first level still fits, since the second is built from the same
    // sprites in the same order.
    EXPECT_EQ(sprites[pickup].status, STATUS_TAKENPICKUP) << "for a player of the game it does";
}

TEST_F(Weapons, ShotPodsGrowIntoCreatures) {
    MapPlan plan = shootingroom();
    SpriteRec pod = plansprite(0, 1536, 1024, FIXTUREFLOOR, PODTILE);
    pod.scalex = pod.scaley = 32;
    pod.primarytag = 1;
    plan.sprites.push_back(pod);
    world.start(plan);
    // Sector 0 holds the player's sprite and the pod in an order the test does not assume, so it
    // takes whichever is not the player.
    const int p = sectorfirstsprite[0] == me.sprite ? sectornextsprite[me.sprite] : sectorfirstsprite[0];
    ASSERT_EQ(sprites[p].tile, PODTILE);
    me.horizon = 50;  // looking down at it
    for (int shot = 1; shot <= 3; shot++) {
        tick(fire(WEAPON_SMALLSHOT));
        // Waits for the shot to land, and releases the trigger so that the next pass counts as a
        // new press.
        for (int k = 0; k < 20 && count(STATUS_PROJECTILE) > 0; k++) tick();
        // Each hit adds 2 to the scale: 34, 36, then 38, where the pod becomes a creature.
        EXPECT_EQ(sprites[p].scaley, 32 + 2 * shot);
        EXPECT_EQ(sprites[p].tile, shot < 3 ? PODTILE : CREATURETILE);
    }
    EXPECT_EQ(sprites[p].status, STATUS_CREATURE);
}

TEST_F(Weapons, TurretsFireGrenadesWhenTheirTagIsActivated) {
    MapPlan plan = shootingroom();
    SpriteRec turret = plansprite(0, 1536, 512, FIXTUREFLOOR, 0);
    turret.primarytag = SPRITE_TURRETTAG;
    turret.secondarytag = 9;
    plan.sprites.push_back(turret);
    world.start(plan);
    // A tag that differs from the turret's secondary tag must leave it silent.
    activatetag(8);
    EXPECT_EQ(count(STATUS_PROJECTILE), 0);
    activatetag(9);
    ASSERT_EQ(count(STATUS_PROJECTILE), 1);
    const SpriteRec &grenade = sprites[ActorWorld::liststatus(STATUS_PROJECTILE).at(0)];
    EXPECT_EQ(grenade.tile, GRENADETILE);
    // The turret signs its grenade with its own sprite index plus SHOOTERID, the same offset that
    // players' numbers get.
    EXPECT_EQ(grenade.ownerid, ActorWorld::liststatus(STATUS_INERT).at(0) + SHOOTERID);
}

TEST_F(Weapons, AmmunitionStaysWithinItsRange) {
    world.start(shootingroom());
    changeammo(0, AMMO_M, 2000);
    EXPECT_EQ(me.ammom, AMMOLIMIT);
    // Taking more than is there stops at 0 instead of going negative.
    changeammo(0, AMMO_M, -5000);
    EXPECT_EQ(me.ammom, 0);
    changeammo(0, AMMO_G, 3);
    changeammo(0, AMMO_G, -3);
    EXPECT_EQ(me.ammog, 0);
}

}  // namespace
