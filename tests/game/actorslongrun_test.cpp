// Actors at their limits: creatures breeding up to the sprite limit under recorded moves stay
// within every limit and give the same world for the same moves, and sprites with any tile,
// status, scale and tag a map may hold never break a tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/actors/actors.h"
#include "game/actors/creatures.h"
#include "game/effects/usesector.h"
#include "game/loop.h"
#include "game/player/players.h"
#include "game/worldhash.h"
#include "geometry/random.h"
#include "tests/support/actorworld.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"

namespace {

constexpr int32_t FIELD = 16384;       // side of the creatures' field
constexpr int32_t FIELDSPACING = 2048;  // between the first creatures
constexpr int LONGRUN = 20000;
constexpr int STOREROOM = 64;  // sprites left free for the creatures and what they make

WallSurface plainwall() {
    WallSurface wall;
    wall.tile = 1;
    return wall;
}

// A field of breeding creatures; beside it a closed room where the player walks and shoots, out
// of their sight, and a closed store room full of decorations that leaves only a few dozen
// sprites free. The creatures breed blindly, now and then, up to the sprite limit and then live
// at it, bumping into each other and blowing up.
MapPlan breedingfield() {
    MapPlan plan = openroom(2048, -16384, 1024, 1024, 0, plainwall());
    SectorPlan field = plan.sectors[0];
    field.loops.clear();
    field.loops.push_back(rectangleloop(4096, 0, 4096 + FIELD, FIELD, plainwall()));
    field.ceiling.height = -32768;
    plan.sectors.push_back(field);
    for (int32_t x = FIELDSPACING / 2; x < FIELD; x += 2 * FIELDSPACING)
        for (int32_t y = FIELDSPACING / 2; y < FIELD; y += 2 * FIELDSPACING) {
            SpriteRec creature = plansprite(1, 4096 + x, y, FIXTUREFLOOR, CREATURETILE, STATUS_CREATURE);
            creature.angle = static_cast<int16_t>((x + y) & 2047);
            plan.sprites.push_back(creature);
        }
    SectorPlan store = plan.sectors[0];
    store.loops.clear();
    store.loops.push_back(rectangleloop(-8192, 0, -4096, 4096, plainwall()));
    plan.sectors.push_back(store);
    while (plan.sprites.size() < SPRITELIMIT - STOREROOM)
        plan.sprites.push_back(plansprite(2, -8192 + 64 + static_cast<int32_t>(plan.sprites.size() % 60) * 64,
                                          64 + static_cast<int32_t>(plan.sprites.size() / 60) * 56, FIXTUREFLOOR, 0));
    return plan;
}

// The recorded moves: walking, turning and firing every weapon, from a fixed generator.
std::vector<MoveRec> recordedmoves() {
    std::vector<MoveRec> moves(LONGRUN);
    uint32_t seed = 99;
    for (MoveRec &move : moves) {
        seed = seed * 1664525u + 1013904223u;
        move.forward = static_cast<int8_t>((seed >> 8) % 240 - 120);
        move.turn = static_cast<int8_t>((seed >> 16) % 64 - 32);
        // Now and then a shot of one of the five weapons.
        move.buttons = static_cast<uint16_t>(((seed >> 24) & 31) == 0 ? BUTTON_FIRE | ((seed >> 29) % 5) << BUTTON_WEAPONSHIFT : 0);
    }
    return moves;
}

// Every sprite in use is on a sector list of a sector in use and on one status list, the
// actors' lists or, with `mapstatuses`, whatever the map gave it; the lists account for every
// slot.
void expectlistsconsistent(bool mapstatuses = false) {
    int listed = 0;
    for (int s = 0; s <= STATUSLIMIT; s++)
        for (int i = statusfirstsprite[s]; i >= 0 && listed <= SPRITELIMIT; i = statusnextsprite[i]) listed++;
    EXPECT_EQ(listed, SPRITELIMIT);
    for (int i = 0; i < SPRITELIMIT; i++) {
        const SpriteRec &s = sprites[i];
        if (s.status >= STATUSLIMIT) continue;
        EXPECT_GE(s.sector, 0);
        EXPECT_LT(s.sector, sectortotal);
        if (!mapstatuses) {
            EXPECT_LE(s.status, STATUS_DROPPEDITEM);
        }
    }
}

class ActorsLongRun : public ::testing::Test {
protected:
    ActorWorld world;
};

TEST_F(ActorsLongRun, CreaturesBreedToTheSpriteLimitWithinEveryLimitAndTheSameMovesGiveTheSameWorld) {
    const std::vector<MoveRec> moves = recordedmoves();
    std::vector<uint64_t> hashes[2];
    int limitreached = 0;
    for (int run = 0; run < 2; run++) {
        world.start(breedingfield());
        players[0].ammob = players[0].ammom = players[0].ammog = 999;
        for (int t = 0; t < LONGRUN; t++) {
            ActorWorld::tick(moves[t]);
            if (t % 500 == 0) hashes[run].push_back(worldhash());
            if (run > 0) continue;
            limitreached += statusfirstsprite[STATUSLIMIT] < 0;
            if (t % 2000 == 0) expectlistsconsistent();
            const PlayerRec &me = players[0];
            ASSERT_LE(me.health, 999);
            for (const int16_t ammo : {me.ammob, me.ammom, me.ammog}) ASSERT_TRUE(ammo >= 0 && ammo <= 999);
        }
        hashes[run].push_back(worldhash());
    }
    expectlistsconsistent();
    EXPECT_GT(limitreached, 100) << "the creatures filled the sprite lists again and again";
    EXPECT_EQ(hashes[0], hashes[1]);
}

// 200 sprites with any tile, status, flags, scale, clip radius, tags and velocities in a room.
MapPlan strangesprites() {
    MapPlan plan = openroom(4096, -16384, 2048, 2048, 0, plainwall());
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    const int16_t tiles[] = {76, 77, 78, 79, 83, 98, 100, 101, 105, 106, 110, 113, 114, 115, 120, 148, 162,
                             167, 168, 169, 171, -5, 9215, 32767};
    for (int k = 0; k < 200; k++) {
        SpriteRec s = plansprite(0, 256 + next() % 3584, 256 + next() % 3584, -static_cast<int32_t>(next() % 16384),
                                 tiles[next() % std::size(tiles)], static_cast<int16_t>(next() % 14));
        s.flags = static_cast<int16_t>(next());
        s.scalex = static_cast<uint8_t>(next());
        s.scaley = static_cast<uint8_t>(next());
        s.clipradius = static_cast<uint8_t>(next());
        s.primarytag = static_cast<int16_t>(next());
        s.secondarytag = static_cast<int16_t>(next() % 4);
        s.gameword = static_cast<int16_t>(next());
        s.ownerid = static_cast<int16_t>(next());
        s.velx = static_cast<int16_t>(next());
        s.vely = static_cast<int16_t>(next());
        s.velz = static_cast<int16_t>(next());
        s.angle = static_cast<int16_t>(next());
        plan.sprites.push_back(s);
    }
    return plan;
}

// Random walking, turning and firing of any weapon, the turrets' tags now and then.
void strangetick(uint32_t &seed, int t) {
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    MoveRec move{static_cast<int8_t>(next() % 240 - 120), 0, static_cast<int8_t>(next() % 64 - 32), 0,
                 static_cast<uint16_t>((next() & 1 ? BUTTON_FIRE : 0) | (next() % 8) << BUTTON_WEAPONSHIFT)};
    ActorWorld::tick(move);
    if (t % 250 == 0) activatetag(1 + t / 250 % 3);  // the turrets among them fire
}

// Four rooms meeting at one corner, crowded round it with breeding creatures and awake monsters,
// the player among them.
MapPlan crowdfield() {
    constexpr int32_t SIDE = 4096, CORNERX = 4096 + SIDE, CORNERY = SIDE;
    MapPlan plan = openroom(2048, -16384, CORNERX - 600, CORNERY - 600, 0, plainwall());
    const SectorPlan room = plan.sectors[0];
    for (int k = 0; k < 4; ++k) {
        SectorPlan quarter = room;
        quarter.loops.clear();
        const int32_t x = 4096 + (k & 1) * SIDE, y = (k >> 1) * SIDE;
        quarter.loops.push_back(rectangleloop(x, y, x + SIDE, y + SIDE, plainwall()));
        quarter.ceiling.height = -32768;
        plan.sectors.push_back(quarter);
    }
    plan.start.sector = 1;
    uint32_t seed = 31;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int k = 0; k < 1800; k++) {
        const int32_t spread = k % 3 == 0 ? 3000 : 1200;
        // Not on the walls between the rooms: the builder wants each sprite inside its room.
        const int32_t x = (CORNERX - spread + static_cast<int32_t>(next() % (2 * spread))) | 1;
        const int32_t y = (CORNERY - spread + static_cast<int32_t>(next() % (2 * spread))) | 1;
        const int sector = 1 + (x >= CORNERX) + 2 * (y >= CORNERY);
        const bool monster = k % 40 == 0;
        SpriteRec s = plansprite(sector, x, y, FIXTUREFLOOR, monster ? MONSTERTILE : CREATURETILE,
                                 monster ? STATUS_MONSTER : STATUS_CREATURE);
        s.flags = SPRITE_BLOCKING | SPRITE_HITTABLE;
        s.primarytag = static_cast<int16_t>(monster ? 50 : GENE_BREEDS | GENE_BLIND | (next() & 0x9F));
        s.angle = static_cast<int16_t>(next() & 2047);
        plan.sprites.push_back(s);
    }
    return plan;
}

// The world hash after every tick.
std::vector<uint64_t> everytick(ActorWorld &world, const MapPlan &plan, bool strange, int ticks) {
    world.start(plan);
    players[0].ammob = players[0].ammom = players[0].ammog = 999;
    const std::vector<MoveRec> moves = recordedmoves();
    uint32_t seed = 5;
    std::vector<uint64_t> hashes;
    for (int t = 0; t < ticks; t++) {
        if (strange)
            strangetick(seed, t);
        else
            ActorWorld::tick(moves[t]);
        hashes.push_back(worldhash());
    }
    return hashes;
}

TEST_F(ActorsLongRun, TheSameMovesGiveTheSameWorldWhetherCollisionAsksTheSpriteGridOrWalksTheLists) {
    for (const bool strange : {false, true}) {
        const MapPlan plan = strange ? strangesprites() : crowdfield();
        const std::vector<uint64_t> gridded = everytick(world, plan, strange, 400);
        spritegridenabled = false;
        const std::vector<uint64_t> walked = everytick(world, plan, strange, 400);
        spritegridenabled = true;
        EXPECT_EQ(gridded, walked) << (strange ? "strange sprites" : "crowd");
    }
}

TEST_F(ActorsLongRun, SpritesWithAnyTileStatusScaleAndTagNeverBreakATick) {
    world.start(strangesprites());
    uint32_t seed = 7;
    for (int t = 0; t < 600; t++) strangetick(seed, t);
    expectlistsconsistent(true);
}

}  // namespace
