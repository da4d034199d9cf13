// The train line: a car rides a sunken track between the west and east stations.
#include "tools/makedata/level_parts.h"

namespace {

constexpr RoomStyle TRACK = {leveltile::DARKBRICK, leveltile::GRATE, leveltile::BEAMS, 6};
constexpr RoomStyle CAR = {leveltile::BEAMS, leveltile::PLANKS, leveltile::BEAMS, 0};
constexpr RoomStyle STATION = {leveltile::DARKBRICK, leveltile::SLABS, leveltile::PLASTER, 2};

constexpr int32_t CEILING = -24576;
constexpr int32_t TRACKFLOOR = 6144;  // below the stations, but not too deep to climb out
constexpr int32_t TRACKNORTH = 13056;
constexpr int32_t TRACKSOUTH = 14080;
constexpr int32_t WESTSTOP = 4608;
constexpr int32_t EASTSTOP = 16384;
constexpr int32_t CARLENGTH = 1024;

}  // namespace

void buildtrainline(MapPlan& plan) {
    using namespace leveltile;
    // The stops are points of the track's own outline; the car's corner at the smallest x
    // (a wall of the track's hole, marked the same way) gives the car's position.
    PointLoop track = loopthrough({{4352, TRACKNORTH},
                                   {WESTSTOP, TRACKNORTH},
                                   {EASTSTOP, TRACKNORTH},
                                   {18432, TRACKNORTH},
                                   {18432, TRACKSOUTH},
                                   {4352, TRACKSOUTH}},
                                  solidwall(DARKBRICK, 6));
    setedge(track, 1, taggedwall(DARKBRICK, walltag::TRAINSTOP));
    setedge(track, 2, taggedwall(DARKBRICK, walltag::TRAINSTOP));
    const int trench = addroom(plan, track, TRACKFLOOR, CEILING, TRACK);
    plan.sectors[trench].primarytag = sectortag::TRAIN;

    const int32_t carnorth = TRACKNORTH + 128;
    const int32_t carsouth = TRACKSOUTH - 128;
    PointLoop carhole = loopthrough({{WESTSTOP, carnorth},
                                     {WESTSTOP, carsouth},
                                     {WESTSTOP + CARLENGTH, carsouth},
                                     {WESTSTOP + CARLENGTH, carnorth}},
                                    solidwall(BEAMS));
    setedge(carhole, 0, taggedwall(BEAMS, walltag::TRAINSTOP));
    addhole(plan, trench, carhole);
    const int car = addbox(plan, WESTSTOP, carnorth, WESTSTOP + CARLENGTH, carsouth, GROUND,
                           CEILING, CAR);
    plan.sprites.push_back(facesprite(car, WESTSTOP + 256, carnorth + 256, GROUND, BARREL));
    plan.sprites.push_back(facesprite(car, WESTSTOP + 768, carsouth - 256, GROUND, LAMP));

    const int west = addbox(plan, 4352, 12544, 6400, TRACKNORTH, GROUND, CEILING, STATION);
    const int east = addbox(plan, EASTSTOP, 12544, 18432, TRACKNORTH, GROUND, CEILING, STATION);
    plan.sprites.push_back(wallsprite(west, 5376, 12560, -12288, SIGN, 0, 48));
    plan.sprites.push_back(wallsprite(east, 17408, 12560, -14336, SIGN, 0, 48));
    plan.sprites.push_back(facesprite(east, 18176, 12800, GROUND, LAMP));
    plan.sprites.push_back(pickup(east, 16640, 12800, GROUND, HEALTHSMALL));
}
