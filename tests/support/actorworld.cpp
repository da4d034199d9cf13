// Shared set-up for the actor and weapon tests.
#include "tests/support/actorworld.h"

#include <cstring>

#include "game/app.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/input.h"
#include "game/player/players.h"
#include "system/keyboard.h"
#include "world/spritelists.h"
#include "world/tiles.h"

namespace {

// Sizes of the default art's actor tiles.
struct TileSizeRec {
    int16_t tile, width, height;
};
// The row order matters: the saved sizes and the pixel buffers are matched to these tiles by row
// index.
constexpr TileSizeRec ACTORTILES[] = {
    {48, 64, 64},  {76, 32, 32},  {77, 32, 32},  {78, 32, 32},  {79, 32, 32},  {83, 16, 16},
    {98, 16, 16},  {100, 16, 16}, {101, 32, 32}, {105, 64, 64}, {106, 32, 32}, {110, 64, 64},
    {114, 32, 32}, {115, 32, 32}, {120, 64, 64}, {148, 32, 32}, {162, 64, 64}, {167, 16, 16},
    {168, 32, 32}, {169, 32, 32}, {171, 32, 32},
};

// Pixels for those tiles, so that showing them on the map finds them resident without art.
uint8_t tilestore[std::size(ACTORTILES)][64 * 64];

// Input lives in globals that outlast a test, so this runs on construction, at each level start
// and on destruction to keep held keys and chosen weapons from carrying over.
void clearcontrols() {
    std::memset(keystate, 0, sizeof keystate);
    localforwardspeed = localstrafespeed = localturnspeed = 0;
    localweapon = secondweapon = 0;
}

}  // namespace

SpriteRec plansprite(int sector, int32_t x, int32_t y, int32_t z, int16_t tile, int16_t status) {
    // Value-initialised, so fields not set below are zero.
    SpriteRec s{};
    s.x = x;
    s.y = y;
    s.z = z;
    s.tile = tile;
    s.scalex = s.scaley = 64;
    s.clipradius = 32;
    s.sector = static_cast<int16_t>(sector);
    s.status = status;
    s.ownerid = -1;
    return s;
}

// Takes the one-room fixture as its base, so the floor and the surface tiles come from there while
// the sprite, the walls, the ceiling height and the start are replaced.
MapPlan openroom(int32_t side, int32_t ceilingz, int32_t x, int32_t y, int16_t angle, const WallSurface &wall) {
    MapPlan plan = fixtureoneroomplan();
    plan.sprites.clear();
    plan.sectors[0].loops.clear();
    plan.sectors[0].loops.push_back(rectangleloop(0, 0, side, side, wall));
    plan.sectors[0].ceiling.height = ceilingz;
    plan.start = {x, y, FIXTUREEYE, angle, 0};
    return plan;
}

ActorWorld::ActorWorld() {
    fillmovementtables();
    for (const TileSizeRec &size : ACTORTILES) {
        savedwidths.push_back(tilewidth[size.tile]);
        savedheights.push_back(tileheight[size.tile]);
        tilewidth[size.tile] = size.width;
        tileheight[size.tile] = size.height;
    }
    // Each buffer has room for 64 × 64 pixels, the largest size in the table; smaller tiles use
    // only its front part.
    for (size_t k = 0; k < std::size(ACTORTILES); k++) tilepixels[ACTORTILES[k].tile] = tilestore[k];
    clearcontrols();
}

// Sizes go back to the values saved in table order, while the pixel pointers become null and not
// what they were before.
ActorWorld::~ActorWorld() {
    for (size_t k = 0; k < std::size(ACTORTILES); k++) {
        tilewidth[ACTORTILES[k].tile] = savedwidths[k];
        tileheight[ACTORTILES[k].tile] = savedheights[k];
        tilepixels[ACTORTILES[k].tile] = nullptr;
    }
    clearcontrols();
}

void ActorWorld::start(const MapPlan &plan) {
    clearcontrols();
    makesingleplayerlist();
    // A plan that does not load ends the whole test process, since no later step would make sense
    // without a level.
    if (setuplevel(writeplanfile(plan, "actors.map").c_str()) != 0) std::abort();
    // Covers every player record, and comes before the spawn so that player 0 starts from the
    // cleared values.
    for (PlayerRec &p : players) {
        p.pooltimer = 0;
        p.verticalvelocity = 0;
        p.previousbuttons = 0;
    }
    spawnplayer(0);
}

void ActorWorld::tick(MoveRec move) {
    // The move has to be in slot 0 before it is queued, and queued before the tick runs.
    playermove[0] = move;
    queueplayermoves();
    runtick();
}

std::vector<int> ActorWorld::liststatus(int status) {
    std::vector<int> list;
    // A negative index ends the list. The size limit stops the walk if broken links form a ring.
    for (int i = statusfirstsprite[status]; i >= 0 && list.size() < SPRITELIMIT; i = statusnextsprite[i])
        list.push_back(i);
    return list;
}
