// Sector effects on small built maps: animations and the interpolation registry, doors used
// twice, swinging doors and players, trains at their stops, the warp light, warps and triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/effects/movers.h"
#include "game/interpolation.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/effects/usesector.h"
#include "geometry/cliplines.h"
#include "geometry/squareroot.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/sinetable.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

WallSurface plain(int16_t tag = 0) {
    WallSurface wall;
    wall.tile = 1;
    wall.primarytag = tag;
    return wall;
}

// Heights grow downward in these maps: an open door's ceiling is a smaller number than its floor,
// and a sector with equal ceiling and floor, such as a room built with 0 and 0, is shut.
SectorPlan room(PointLoop outline, int32_t ceiling = FIXTURECEILING, int32_t floor = FIXTUREFLOOR) {
    SectorPlan plan;
    plan.loops.push_back(std::move(outline));
    plan.ceiling.height = ceiling;
    plan.floor.height = floor;
    return plan;
}

// A failed build is only recorded, because a fatal gtest assertion can't be used in a function
// that returns a value. The caller still gets the map, whatever state it is in.
BuiltMap build(const MapPlan &plan) {
    BuiltMap map;
    std::string error;
    EXPECT_EQ(buildmap(plan, map, error), 0) << error;
    return map;
}

// The effects keep their state in globals, so each test starts with load, which resets them, and
// adds a player afterwards if it needs one. Without placeplayer the player list stays empty and
// only the map itself acts.
class Effects : public FilledSineTable {
protected:
    // The counts are cleared before setupeffects so that nothing from the last map survives.
    // fixinterpolations must come last: it makes whatever is registered by then the fixed part,
    // which removeinterpolation leaves alone. A failed assertion here returns from load only; the
    // calling test goes on.
    void load(const BuiltMap &map) {
        MapStart start;
        ASSERT_EQ(loadfixture(map, start), 0);
        interpolationcount = 0;
        interpolationfixedcount = 0;
        animationcount = 0;
        gameclock = 0;
        firstplayer = -1;
        playercount = 0;
        setupeffects();
        fixinterpolations();
    }
    // Player 0 alone in the list, standing at (x, y) in `sector` without a sprite.
    void placeplayer(int32_t x, int32_t y, int sector) {
        firstplayer = 0;
        nextplayer[0] = -1;
        playercount = 1;
        players[0] = PlayerRec{};
        players[0].x = x;
        players[0].y = y;
        players[0].z = FIXTUREEYE;
        players[0].sector = static_cast<int16_t>(sector);
        // Equal sectors mean that the player has not just walked in. Tests that need an entry set
        // previoussector to another sector afterwards.
        players[0].previoussector = static_cast<int16_t>(sector);
        players[0].sprite = -1;
        players[0].drinkwall = -1;
    }
    // Animations move first, so one started by a sector effect takes its first step on the next
    // tick. The clock advances last, and the effects see the time at which the tick began.
    void tick() {
        runanimations();
        runsectoreffects();
        gameclock += TICKSPERMOVE;
    }
};

// Compares addresses, not the numbers stored there. Entries from interpolationcount on are
// leftovers and must not be looked at.
bool registered(const int32_t *value) {
    for (int i = 0; i < interpolationcount; i++)
        if (interpolations[i].value == value) return true;
    return false;
}

TEST_F(Effects, AnimationsAccelerateToTheirGoalAndThenLeaveTheRegistry) {
    load(fixtureoneroom());
    // One more address than the animation list can hold, for the refusal at the end. The array is
    // static because animations and registry keep pointers into it, and clearing animationcount by
    // hand does not take them out of the registry.
    static int32_t values[ANIMATIONLIMIT + 1];
    values[0] = 0;
    // After the value come goal, velocity and acceleration. A step uses the velocity first and
    // raises it afterwards: 6, 12, 18. The third step would be 3 × 18 = 54 and reach 108, so it is
    // cut to 100, and the same call drops the animation.
    ASSERT_EQ(startanimation(&values[0], 100, 6, 6), 0);
    EXPECT_TRUE(registered(&values[0]));
    const int32_t expected[] = {18, 54, 100};  // steps of 3 × 6, 3 × 12, then capped at the goal
    for (int32_t v : expected) {
        EXPECT_EQ(animationcount, 1);
        runanimations();
        EXPECT_EQ(values[0], v);
    }
    EXPECT_EQ(animationcount, 0);
    EXPECT_FALSE(registered(&values[0]));
    // Downward, and an animation restarted on the same value keeps its slot.
    values[1] = 50;
    EXPECT_EQ(startanimation(&values[1], 0, 4, 0), 0);
    // The second call replaces goal and speed in slot 0. The speed is given as a positive number
    // and the goal decides the direction: 50 - 3 × 10 = 20, then -10. The first call's speed of 4
    // would have given 38.
    EXPECT_EQ(startanimation(&values[1], -30, 10, 0), 0);
    EXPECT_EQ(animationcount, 1);
    runanimations();
    EXPECT_EQ(values[1], 20);
    runanimations();
    EXPECT_EQ(values[1], -10);
    // A full list refuses.
    animationcount = 0;
    for (int i = 0; i < ANIMATIONLIMIT; i++) ASSERT_GE(startanimation(&values[i], 1000, 1, 0), 0);
    EXPECT_EQ(startanimation(&values[ANIMATIONLIMIT], 1000, 1, 0), -1);
    animationcount = 0;
}

TEST_F(Effects, OnlyTheDynamicPartOfTheRegistryIsRemoved) {
    load(fixtureoneroom());
    int32_t fixed = 1, first = 2, second = 3;
    // Drops what the map's setup registered, so that the indices below start at 0.
    interpolationcount = 0;
    ASSERT_EQ(registerinterpolation(&fixed), 0);
    fixinterpolations();
    ASSERT_EQ(registerinterpolation(&first), 1);
    ASSERT_EQ(registerinterpolation(&second), 2);
    EXPECT_EQ(registerinterpolation(&first), 1);  // already there
    // Index 0 lies in the fixed part, so the call changes nothing and the count stays 3.
    removeinterpolation(&fixed);
    EXPECT_EQ(interpolationcount, 3);
    // Removal moves the last entry into the gap, here from index 2 to index 1. Indices are
    // therefore not stable, and an entry has to be found by its address.
    removeinterpolation(&first);
    ASSERT_EQ(interpolationcount, 2);
    EXPECT_EQ(interpolations[1].value, &second);  // the last entry took its place
    // Pretends that the registry is full without filling it.
    interpolationcount = INTERPOLATIONLIMIT;
    int32_t extra = 0;
    EXPECT_EQ(registerinterpolation(&extra), -1);
    // The entries point at locals of this test, so they must not outlive it.
    interpolationcount = 0;
}

TEST_F(Effects, ADoorUsedTwiceTurnsBackAndADoorWithoutTallerNeighboursStays) {
    load(fixturedoor());
    SectorRec &door = sectors[1];
    // Sector 1 is the door between rooms 0 and 2. It is closed, so the goal is the neighbours'
    // ceiling.
    usesector(1);
    ASSERT_EQ(findanimation(&door.ceilingheight), 0);
    EXPECT_EQ(animations[0].goal, FIXTURECEILING);
    // Five steps leave the door partway, which makes the next use a reversal and not a fresh
    // closing.
    for (int t = 0; t < 5; t++) runanimations();
    const int32_t opened = door.ceilingheight;
    EXPECT_LT(opened, FIXTUREFLOOR);
    usesector(1);  // while opening: back to the floor, from velocity 0
    EXPECT_EQ(animations[0].goal, FIXTUREFLOOR);
    EXPECT_EQ(animations[0].velocity, 0);
    // The step is taken with velocity 0 before the acceleration is added, so the first run after a
    // reversal does not move the door.
    runanimations();
    EXPECT_EQ(door.ceilingheight, opened);
    // The loop ends when the animation leaves the list; the limit of 100 only keeps a door that
    // never arrives from hanging the test.
    for (int t = 0; t < 100 && animationcount > 0; t++) runanimations();
    EXPECT_EQ(door.ceilingheight, FIXTUREFLOOR);
    EXPECT_FALSE(registered(&door.ceilingheight));
    usesector(1);
    for (int t = 0; t < 100 && animationcount > 0; t++) runanimations();
    EXPECT_EQ(door.ceilingheight, FIXTURECEILING);
    usesector(1);
    for (int t = 0; t < 100 && animationcount > 0; t++) runanimations();
    EXPECT_EQ(door.ceilingheight, FIXTUREFLOOR);

    // Neighbours no taller than the closed door: the door keeps its height.
    sectors[0].ceilingheight = FIXTUREFLOOR;
    sectors[2].ceilingheight = FIXTUREFLOOR;
    usesector(1);
    runanimations();
    EXPECT_EQ(animationcount, 0);
    EXPECT_EQ(door.ceilingheight, FIXTUREFLOOR);
}

TEST_F(Effects, LiftsAndSplitDoorsOpenToTheirNeighbours) {
    struct Case {
        int16_t tag;
        int32_t ceiling, floor;          // the door sector before use
        int32_t openceiling, openfloor;  // after it has run
    } cases[] = {
        {SECTOR_LIFT, 0, 0, 0, 4096},                 // a closed lift sinks to the lower floor
        {SECTOR_LIFT, -8192, 4096, -8192, -8192},     // an open one rises to its ceiling
        {SECTOR_SPLITDOOR, 0, 0, FIXTURECEILING, 4096},
        {SECTOR_SPLITDOOR, -8192, 4096, -2048, -2048},  // open: both meet in the middle
    };
    for (const Case &c : cases) {
        // Each case reloads the map, since the one before moved the door sector. Tag and heights
        // are written after setup, so usesector has to read them at the moment of use.
        load(fixturedoor());
        // Room 2 now has the lower floor, as larger heights lie deeper, and that is the 4096 which
        // the opening cases reach. The middle for the open split door is (-8192 + 4096) / 2 =
        // -2048.
        sectors[2].floorheight = 4096;
        sectors[1].primarytag = c.tag;
        sectors[1].ceilingheight = c.ceiling;
        sectors[1].floorheight = c.floor;
        usesector(1);
        for (int t = 0; t < 200 && animationcount > 0; t++) runanimations();
        EXPECT_EQ(sectors[1].ceilingheight, c.openceiling) << c.tag << " " << c.ceiling;
        EXPECT_EQ(sectors[1].floorheight, c.openfloor) << c.tag << " " << c.ceiling;
    }
}

// A room (tag 13) with a leaf of four walls between (1024, 512) and (1536, 576); the builder
// turns the hole round, so the marked edge starts at (1536, 512), the hinge, and the leaf
// opens toward +y.
BuiltMap swingdoormap() {
    MapPlan plan;
    SectorPlan hall = room(rectangleloop(0, 0, 2048, 2048, plain()));
    hall.primarytag = SECTOR_SWINGDOORS;
    PointLoop leaf = rectangleloop(1024, 512, 1536, 576, plain());
    leaf[0].wall.primarytag = WALL_SWINGLEAF;
    // The first loop is the hall's outline; the second is a hole in it, whose walls belong to the
    // hall and can be moved.
    hall.loops.push_back(leaf);
    plan.sectors.push_back(hall);
    plan.start = MapStart{256, 1800, FIXTUREEYE, 0, 0};
    return build(plan);
}

// Tests the walls where they stand now, so it has to be asked again after each tick. Both ends of
// a wall are needed, the second through nextpoint, because the two points move separately.
bool leaftouches(const SwingDoorRec &door, const PlayerRec &player) {
    for (int k = 0; k < 5; k++) {
        const WallRec &wall = walls[door.wall[k]];
        const WallRec &next = walls[wall.nextpoint];
        if (boxtouchesline(player.x, player.y, wall.x, wall.y, next.x, next.y, DOORCLEARANCE) != 0) return true;
    }
    return false;
}

TEST_F(Effects, ASwingingDoorBlockedByAPlayerSwingsBackWithoutPassingThroughHim) {
    load(swingdoormap());
    ASSERT_EQ(swingdoorcount, 1);
    SwingDoorRec &door = swingdoors[0];

    // The door starts at angle 0 and turns downward, so the angle wraps. With 2048 units to a full
    // turn, 1536 is the same as -512, a quarter turn.
    EXPECT_EQ(door.openangle, 1536);
    EXPECT_EQ(door.direction, -1);
    // Unhindered, the door opens fully and then closes again.
    placeplayer(256, 1800, 0);
    usesector(0);
    EXPECT_EQ(door.speed, -1);
    for (int t = 0; t < 100 && door.speed != 0; t++) tick();
    EXPECT_EQ(door.angle, 1536);
    usesector(0);
    for (int t = 0; t < 100 && door.speed != 0; t++) tick();
    EXPECT_EQ(door.angle, 0);
    EXPECT_EQ(door.pivotx, 1536);
    // The corner must return to its exact starting place, with no rounding left over from the
    // swing. The home position of wall[2] is stored at index 1, one lower than the wall's own.
    EXPECT_EQ(walls[door.wall[2]].x, door.homex[1]);
    EXPECT_EQ(walls[door.wall[2]].y, door.homey[1]);

    // A player standing in the leaf's sweep: it turns back and never touches him.
    placeplayer(1200, 800, 0);
    ASSERT_FALSE(leaftouches(door, players[0]));
    usesector(0);
    bool turned = false;
    for (int t = 0; t < 200 && door.speed != 0; t++) {
        tick();
        // Opening runs at a negative speed, so a positive one means that the door has turned back.
        // It has to be noted on the way, because the speed is 0 again when the loop ends.
        turned = turned || door.speed > 0;
        ASSERT_FALSE(leaftouches(door, players[0])) << "tick " << t;
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(door.angle, 0);
    EXPECT_EQ(door.speed, 0);
    EXPECT_FALSE(registered(&walls[door.wall[1]].x));
}

// A train sector 0..8192 × 0..1024 with stops at x 2048 and 6144 and a car (x 1024..1536,
// its marked edge starting at 1536 once the builder turned the hole round) inside it; a closed door elsewhere answers the train's tag.
BuiltMap trainmap() {
    MapPlan plan;
    SectorPlan trench = room(polygonloop({{0, 0}, {2048, 0}, {6144, 0}, {8192, 0}, {8192, 1024}, {0, 1024}}, plain()));
    trench.loops[0][1].wall.primarytag = WALL_TRAINSTOP;
    trench.loops[0][2].wall.primarytag = WALL_TRAINSTOP;
    PointLoop car = rectangleloop(1024, 256, 1536, 768, plain());
    // The car's wall carries the same tag as the stops. Setup tells them apart, since the test
    // finds two stops and takes the car's position from this wall.
    car[0].wall.primarytag = WALL_TRAINSTOP;
    trench.loops.push_back(car);
    trench.primarytag = SECTOR_TRAIN;
    // Tag 7 on both sectors links them: the train fires its own secondary tag and the distant door
    // answers.
    trench.secondarytag = 7;
    plan.sectors.push_back(trench);
    SectorPlan door = room(rectangleloop(20000, 0, 20512, 512, plain()), 0, 0);
    door.primarytag = SECTOR_DOOR;
    door.secondarytag = 7;
    plan.sectors.push_back(door);
    plan.start = MapStart{512, 512, FIXTUREEYE, 0, 0};
    return build(plan);
}

TEST_F(Effects, TrainsFireOnArrivalAndBeforeLeavingAndLeaveOnThe241stTick) {
    load(trainmap());
    ASSERT_EQ(traincount, 1);
    TrainRec &train = trains[0];
    ASSERT_EQ(train.stopcount, 2);
    EXPECT_EQ(train.stopx[0], 2048);
    EXPECT_EQ(train.positionx, 1536);
    EXPECT_EQ(train.stop, 0);
    int carwall = -1;
    // Sector 0 also owns the walls of the hole. The stops lie at y 0, so y 256 picks out the car's
    // marked wall.
    for (int w = sectors[0].firstwall; w < sectors[0].firstwall + sectors[0].wallcount; w++)
        if (walls[w].primarytag == WALL_TRAINSTOP && walls[w].y == 256) carwall = w;
    ASSERT_GE(carwall, 0);
    ASSERT_EQ(walls[carwall].x, 1536);
    int arrived = -1, left = -1;
    std::vector<int> fired;
    for (int t = 0; t < 2000 && left < 0; t++) {
        runsectoreffects();
        // The timer keeps its full value while the train travels; the first change marks the
        // arrival.
        if (arrived < 0 && train.stoptimer != TRAINSTOPTIME) arrived = t;
        // The list is emptied at the end of each pass, so a count above 0 means that the tag was
        // fired in this very tick.
        if (animationcount > 0) fired.push_back(t);
        if (train.stop != 0) left = t;
        runanimations();
        animationcount = 0;
    }
    ASSERT_GE(arrived, 0);
    EXPECT_EQ(walls[carwall].x, train.positionx);
    EXPECT_LT(std::abs(train.positionx - 2048), 2048);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], arrived);
    // If the train arrived on tick 50, the door would be worked on ticks 50 and 250 and the train
    // would leave on tick 290, the 241st when tick 50 counts as the first.
    EXPECT_EQ(fired[1], arrived + 200);
    EXPECT_EQ(left, arrived + 240);
    // Heading on to the next stop.
    for (int t = 0; t < 100; t++) runsectoreffects();
    EXPECT_GT(train.positionx, 6144 - 2048);
    EXPECT_EQ(walls[carwall].x, train.positionx);
    // Past the last stop it turns back toward the one before.
    for (int t = 0; t < 300 && train.stop == 1; t++) runsectoreffects();
    EXPECT_EQ(train.stop, 0);
    EXPECT_LT(train.velocity, 0);
}

TEST_F(Effects, AnUnlinkedTrainOrTriggerWorksNoDoor) {
    BuiltMap map = trainmap();
    // Both tags are 0 and so equal, yet 0 must not count as a link. They are changed before load,
    // so setup already sees the unlinked train.
    map.sectors[0].secondarytag = 0;
    map.sectors[1].secondarytag = 0;
    load(map);
    activatetag(0);
    EXPECT_EQ(animationcount, 0);
    for (int t = 0; t < 1000; t++) {
        runsectoreffects();
        ASSERT_EQ(animationcount, 0) << "tick " << t;
    }
    // Without this check the test would also pass if the train had never reached a stop and so
    // never tried to fire.
    EXPECT_NE(trains[0].stoptimer, TRAINSTOPTIME) << "the car reached its stop";
    EXPECT_EQ(sectors[1].ceilingheight, 0);
}

TEST_F(Effects, WarpLightRunsATriangleWaveAndWarpsSendPlayersOn) {
    MapPlan plan;
    for (int k = 0; k < 3; k++) {
        SectorPlan pad = room(rectangleloop(k * 4096, 0, k * 4096 + 1024, 1024, plain()), FIXTURECEILING, 256 * k);
        pad.primarytag = SECTOR_WARP;
        pad.secondarytag = k == 1 ? 2 : 1;  // pads 0 and 2 form one group
        plan.sectors.push_back(pad);
    }
    plan.sectors.push_back(room(rectangleloop(0, 1024, 1024, 2048, plain())));
    plan.start = MapStart{512, 1536, FIXTUREEYE, 0, 3};
    load(build(plan));
    ASSERT_EQ(warpcount, 3);
    const struct {
        int32_t clock;
        int8_t shade;
    } wave[] = {{0, 0}, {4, 1}, {60, 15}, {64, 15}, {68, 14}, {124, 0}, {128, 0}, {132, 1}};
    // The shade depends on the clock alone. It rises one step every 4 units and repeats after 128:
    // with n = clock / 4 modulo 32 it is n below 16 and 31 - n from there on. Clock 68 gives n =
    // 17 and shade 14.
    for (const auto &point : wave) {
        gameclock = point.clock;
        runsectoreffects();
        EXPECT_EQ(sectors[2].floorshade, point.shade) << point.clock;
        EXPECT_EQ(walls[sectors[2].firstwall].shade, point.shade) << point.clock;
    }
    // A player stepping onto pad 0 comes out on pad 2, standing on its floor.
    placeplayer(512, 512, 0);
    // Coming from sector 3 makes this an entry, which is what sets off the warp. Pad 1 is passed
    // over because its secondary tag is 2.
    players[0].previoussector = 3;
    players[0].sprite = static_cast<int16_t>(addsprite(0, PLAYERSTATUS));
    sprites[players[0].sprite].x = 512;
    sprites[players[0].sprite].y = 512;
    runsectoreffects();
    EXPECT_EQ(players[0].sector, 2);
    // Pad 2 starts at x 8192, so the player arrives in its middle at 8704. Its floor is 256 × 2 =
    // 512; the sprite stands on that, while the player's z is the eye above it.
    EXPECT_EQ(players[0].x, 2 * 4096 + 512);
    EXPECT_EQ(players[0].z, 512 - PLAYEREYEHEIGHT);
    EXPECT_EQ(sprites[players[0].sprite].z, 512);
    EXPECT_EQ(sprites[players[0].sprite].sector, 2);
    // Standing on, nothing more happens.
    players[0].previoussector = 2;
    runsectoreffects();
    EXPECT_EQ(players[0].sector, 2);
}

TEST_F(Effects, TriggersFireOnceOrOnEveryEntry) {
    load(fixturedoor());
    sectors[0].primarytag = SECTOR_TRIGGERONCE;
    sectors[0].secondarytag = 5;
    sectors[1].secondarytag = 5;
    placeplayer(1024, 1024, 0);
    // The player has not just entered, as placeplayer sets both sectors to 0, and the one-time
    // trigger fires all the same. Clearing both of its tags is what stops a second firing.
    runsectoreffects();
    EXPECT_EQ(findanimation(&sectors[1].ceilingheight), 0);
    EXPECT_EQ(sectors[0].primarytag, 0);
    EXPECT_EQ(sectors[0].secondarytag, 0);
    animationcount = 0;
    runsectoreffects();
    EXPECT_EQ(animationcount, 0);

    sectors[0].primarytag = SECTOR_TRIGGERENTRY;
    sectors[0].secondarytag = 5;
    players[0].previoussector = 2;
    runsectoreffects();
    EXPECT_EQ(animationcount, 1);
    animationcount = 0;
    players[0].previoussector = 0;  // already inside: no new entry
    runsectoreffects();
    EXPECT_EQ(animationcount, 0);
}

TEST_F(Effects, ListsIgnoreWhatIsBeyondTheirCapacity) {
    MapPlan plan;
    // Gives POOLLIMIT + 1 pools, k from 0 to POOLLIMIT, and then WARPLIMIT + 1 warps, so each list
    // has one sector too many.
    for (int k = 0; k < POOLLIMIT + WARPLIMIT + 2; k++) {
        SectorPlan pad = room(rectangleloop(k * 1024, 0, k * 1024 + 512, 512, plain()));
        pad.primarytag = k <= POOLLIMIT ? SECTOR_POOL : SECTOR_WARP;
        plan.sectors.push_back(pad);
    }
    // A carousel of 20 corners on a circle.
    std::vector<std::pair<int32_t, int32_t>> corners;
    // The angle step is about a twentieth of a full turn. The circle has radius 4096 around (0,
    // -8192) and ends at y -4096, clear of the pads at y 0 to 512.
    for (int k = 0; k < 20; k++)
        corners.push_back({static_cast<int32_t>(4096 * std::cos(k * 0.314159)),
                           static_cast<int32_t>(-8192 + 4096 * std::sin(k * 0.314159))});
    SectorPlan carousel = room(polygonloop(corners, plain()));
    carousel.primarytag = SECTOR_CAROUSEL;
    plan.sectors.push_back(carousel);
    plan.start = MapStart{256, 256, FIXTUREEYE, 0, 0};
    load(build(plan));
    EXPECT_EQ(poolcount, POOLLIMIT);
    EXPECT_EQ(warpcount, WARPLIMIT);
    ASSERT_EQ(carouselcount, 1);
    EXPECT_EQ(carousels[0].wallcount, CAROUSELWALLLIMIT);
    const int last = sectors[carousels[0].sector].firstwall + 19;
    const int32_t lastx = walls[last].x;
    tick();
    EXPECT_EQ(walls[last].x, lastx);  // beyond the 16 walls a carousel turns
    EXPECT_NE(walls[sectors[carousels[0].sector].firstwall].x, carousels[0].homex[0]);
}

// Player 0 in room 0 of the door fixture, 512 short of the east wall and facing it.
class UseKey : public Effects {
protected:
    void SetUp() override {
        load(fixturedoor());
        placeplayer(1536, 1024, 0);
        players[0].health = 100;
        // Cleared so that a find left by an earlier test can't satisfy a check.
        lastuse = {-1, -1, -1, 0};
    }
    // One tick of the use key with the button held or not; the press edge as the player's tick keeps it.
    void use(bool held) {
        tickmove[0].buttons = held ? BUTTON_USE : 0;
        playeruse(0);
        // Has to follow playeruse, which takes a press as new only if the button was up before.
        // Set earlier, it would make every press look held.
        players[0].previousbuttons = tickmove[0].buttons;
    }
    int eastwall() {
        for (int w = sectors[0].firstwall; w < sectors[0].firstwall + sectors[0].wallcount; w++)
            if (walls[w].x == 2048 && walls[w].y == 0) return w;
        return -1;
    }
};

TEST_F(UseKey, DoorsOpenOncePerPressAndTriggerOnlyDoorsNotAtAll) {
    use(true);
    ASSERT_EQ(findanimation(&sectors[1].ceilingheight), 0);
    EXPECT_EQ(lastuse.nearsector, 1);
    const int32_t goal = animations[0].goal;
    use(true);  // still held: the door is not turned back
    use(true);
    EXPECT_EQ(animations[0].goal, goal);
    // Turning back would have reset the velocity to 0, so this also shows that holding the key did
    // not use the door again.
    EXPECT_NE(animations[0].velocity, 0);
    use(false);
    use(true);  // a new press turns it back
    EXPECT_EQ(animations[0].goal, FIXTUREFLOOR);

    animationcount = 0;
    // With a secondary tag the door answers only to that tag, not to a hand on it.
    sectors[1].secondarytag = 3;
    use(false);
    use(true);
    EXPECT_EQ(animationcount, 0);
    // Standing in a tagged sector with nothing found ahead uses that sector.
    sectors[1].secondarytag = 0;
    placeplayer(2112, 1024, 1);
    players[0].angle = 1024 + 256;
    use(false);
    use(true);
    EXPECT_EQ(lastuse.nearsector, 1);
    EXPECT_EQ(animationcount, 1);
}

TEST_F(UseKey, SwitchesFireTheirTagAndChangeTheirPicture) {
    struct Case {
        int16_t picture, next;
        bool keepstags;
    } cases[] = {{15, 78, false}, {78, 15, false}, {66, 69, true}, {69, 66, true}, {146, 147, true}, {147, 146, true}};
    const int wall = eastwall();
    ASSERT_GE(wall, 0);
    for (const Case &c : cases) {
        animationcount = 0;
        sectors[1].secondarytag = 3;
        // Tags are written anew for each case because the switches 15 and 78 work once and lose
        // theirs, while the other pairs can be thrown back and forth.
        walls[wall].primarytag = WALL_SWITCH;
        walls[wall].secondarytag = 3;
        walls[wall].maskedtile = c.picture;
        // At y 200 the player faces the solid piece of the east wall that starts at (2048, 0); at
        // y 1024 he would face the door.
        placeplayer(1536, 200, 0);
        use(false);
        use(true);
        EXPECT_EQ(lastuse.nearwall, wall) << c.picture;
        EXPECT_EQ(walls[wall].maskedtile, c.next) << c.picture;
        EXPECT_EQ(walls[wall].primarytag, c.keepstags ? WALL_SWITCH : 0) << c.picture;
        EXPECT_EQ(walls[wall].secondarytag, c.keepstags ? 3 : 0) << c.picture;
        EXPECT_EQ(findanimation(&sectors[1].ceilingheight), 0) << c.picture;  // the door it names
    }
}

TEST_F(UseKey, HoldingUseAtAFountainDrinksTwoHealthEvery40Ticks) {
    const int wall = eastwall();
    walls[wall].primarytag = WALL_FOUNTAIN;
    walls[wall].maskedtile = 90;
    placeplayer(1536, 200, 0);
    players[0].health = 50;
    use(true);
    EXPECT_EQ(walls[wall].maskedtile, 91);
    EXPECT_EQ(players[0].drinkwall, wall);
    EXPECT_EQ(players[0].health, 52);
    // The first press drinks at once, 50 to 52. The next 39 held ticks give nothing and the 40th
    // gives two more, so the second drink falls on tick 41.
    for (int t = 0; t < 39; t++) use(true);
    EXPECT_EQ(players[0].health, 52);
    use(true);
    EXPECT_EQ(players[0].health, 54);
    use(false);
    EXPECT_EQ(walls[wall].maskedtile, 90);
    EXPECT_EQ(players[0].drinkwall, -1);
    // A fountain in the wall's own picture works the same.
    walls[wall].maskedtile = 0;
    walls[wall].tile = 90;
    use(true);
    EXPECT_EQ(walls[wall].tile, 91);
    use(false);
    EXPECT_EQ(walls[wall].tile, 90);
}

TEST_F(UseKey, PodsBreakOpenAndSpriteSwitchesFire) {
    const int pod = addsprite(0, 0);
    // Wipes the whole record, including what addsprite filled in, so sector and status are set
    // again below to match the lists the sprite is in.
    sprites[pod] = SpriteRec{};
    sprites[pod].x = 1800;
    sprites[pod].y = 1024;
    sprites[pod].z = FIXTUREFLOOR;
    sprites[pod].tile = 114;
    sprites[pod].scalex = sprites[pod].scaley = 64;
    sprites[pod].primarytag = SPRITE_PODTAG;
    sprites[pod].sector = 0;
    sprites[pod].status = 0;
    // The tile sizes are global tables, so the test gives the pictures a size here and puts them
    // back to 0 at the end.
    tilewidth[114] = 32;
    tileheight[114] = 32;
    use(true);
    EXPECT_EQ(lastuse.nearsprite, pod);
    EXPECT_EQ(sprites[pod].tile, 115);
    EXPECT_EQ(sprites[pod].status, 10);
    EXPECT_EQ(sprites[pod].scalex, 38);
    EXPECT_TRUE(sprites[pod].flags & SPRITE_TRANSLUCENT);

    // The same sprite now serves as a switch. Its scale was reduced to 38 by the breaking and is
    // restored, but its status stays as the pod left it.
    sprites[pod].tile = 66;
    tilewidth[66] = tileheight[66] = 32;
    sprites[pod].scalex = sprites[pod].scaley = 64;
    sprites[pod].primarytag = SPRITE_SWITCHTAG;
    sprites[pod].secondarytag = 3;
    sectors[1].secondarytag = 3;
    animationcount = 0;
    use(false);
    use(true);
    EXPECT_EQ(sprites[pod].tile, 69);
    EXPECT_EQ(findanimation(&sectors[1].ceilingheight), 0);
    tilewidth[114] = tileheight[114] = 0;
    tilewidth[66] = tileheight[66] = 0;
}

}  // namespace
