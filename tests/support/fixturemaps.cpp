// Small maps built with the map builder for tests.
#include "tests/support/fixturemaps.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Describes small fixed maps as plans and turns them into built maps that tests can load. Each
// fixture takes plain rooms from squareroom, changes the heights or tiles it needs and passes the
// plan to build, which ends the process if the map builder refuses it. Plans name no portals:
// neighbouring rooms are simply given edges on the same line. loadfixture then puts a built map
// into the engine.
constexpr int16_t FIXTUREWALLTILE = 1;
constexpr int16_t FIXTUREFLOORTILE = 2;
constexpr int16_t FIXTURECEILINGTILE = 3;
constexpr int16_t FIXTURESKYTILE = 89;

WallSurface plainwall() {
    WallSurface wall;
    wall.tile = FIXTUREWALLTILE;
    return wall;
}

// Gives a room the shared heights and tiles; callers override single fields afterwards.
SectorPlan squareroom(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SectorPlan room;
    room.loops.push_back(rectangleloop(x1, y1, x2, y2, plainwall()));
    room.ceiling.height = FIXTURECEILING;
    room.ceiling.tile = FIXTURECEILINGTILE;
    room.floor.height = FIXTUREFLOOR;
    room.floor.tile = FIXTUREFLOORTILE;
    return room;
}

MapStart startat(int32_t x, int32_t y, int16_t sector) {
    return MapStart{x, y, FIXTUREEYE, 0, sector};
}

// The fixtures are fixed designs: a refusal is a fault in this file.
BuiltMap build(const MapPlan& plan, const char* name) {
    BuiltMap map;
    std::string error;
    if (buildmap(plan, map, error) < 0) {
        std::fprintf(stderr, "fixture map %s refused: %s\n", name, error.c_str());
        std::abort();
    }
    return map;
}

}  // namespace

// Hands out the plan and not the built map, so that other set-ups can change it before building.
MapPlan fixtureoneroomplan() {
    MapPlan plan;
    plan.sectors.push_back(squareroom(0, 0, FIXTUREROOM, FIXTUREROOM));
    SpriteRec sprite{};
    sprite.x = 1536;
    sprite.y = 1024;
    sprite.z = FIXTUREFLOOR;
    sprite.tile = 76;
    sprite.scalex = 64;
    sprite.scaley = 64;
    sprite.clipradius = 32;
    sprite.sector = 0;
    sprite.status = 0;
    plan.sprites.push_back(sprite);
    plan.start = startat(1024, 1024, 0);
    return plan;
}

BuiltMap fixtureoneroom() { return build(fixtureoneroomplan(), "one room"); }

BuiltMap fixturetworooms() {
    MapPlan plan;
    plan.sectors.push_back(squareroom(0, 0, FIXTUREROOM, FIXTUREROOM));
    // Its west edge lies on room 0's east wall but covers only y 512 to 1536, the middle half.
    SectorPlan east = squareroom(FIXTUREROOM, 512, 2 * FIXTUREROOM, 1536);
    // Negative is up, so the ceiling rises to -24576 while the floor drops to 512.
    east.ceiling.height = FIXTURECEILING - 8192;
    east.floor.height = FIXTUREFLOOR + 512;
    plan.sectors.push_back(east);
    plan.start = startat(1024, 1024, 0);
    return build(plan, "two rooms");
}

BuiltMap fixtureslope() {
    MapPlan plan;
    SectorPlan room = squareroom(0, 0, 2 * FIXTUREROOM, FIXTUREROOM);
    // The ceiling at -32768 keeps the room open at its high end: the floor climbs to -8192 there,
    // leaving 24576 of height.
    room.ceiling.height = FIXTURECEILING - 16384;
    room.floor.slope = FIXTURESLOPE;
    plan.sectors.push_back(room);
    plan.start = startat(2048, 256, 0);
    return build(plan, "slope");
}

BuiltMap fixturesky() {
    MapPlan plan;
    SectorPlan yard = squareroom(0, 0, 2 * FIXTUREROOM, 2 * FIXTUREROOM);
    yard.ceiling.height = FIXTURECEILING - 16384;
    yard.ceiling.tile = FIXTURESKYTILE;
    yard.ceiling.flags = PLANE_SKY;
    plan.sectors.push_back(yard);
    // Its edge y = 0 lies on the middle half of the yard's first wall, and its ceiling stays 16384
    // below the yard's.
    plan.sectors.push_back(squareroom(1024, -FIXTUREROOM, 3072, 0));
    plan.start = startat(2048, 2048, 0);
    return build(plan, "sky");
}

BuiltMap fixturedoor() {
    MapPlan plan;
    plan.sectors.push_back(squareroom(0, 0, FIXTUREROOM, FIXTUREROOM));
    SectorPlan door = squareroom(FIXTUREROOM, 768, FIXTUREROOM + 128, 1280);
    // With the ceiling on the floor the sector has no opening, which is what makes the door
    // closed.
    door.ceiling.height = FIXTUREFLOOR;
    door.primarytag = 6;
    plan.sectors.push_back(door);
    // Begins 128 further east, the thickness of the door, so the door touches both rooms and the
    // rooms do not touch each other.
    plan.sectors.push_back(squareroom(FIXTUREROOM + 128, 0, 2 * FIXTUREROOM + 128, FIXTUREROOM));
    plan.start = startat(1024, 1024, 0);
    return build(plan, "door");
}

int loadfixture(const BuiltMap& map, MapStart& start) {
    // Encodes the map as file bytes first, so a fixture is decoded by the engine's loader just as
    // a stored map would be.
    const std::vector<uint8_t> bytes = encodebuiltmap(map);
    return loadmapbytes(bytes, "fixture map", start);
}
