// The start hall: marble hall with a wall mirror, the first warp pad, the door east to the
// gallery and the arch south to the stair hall.
#include "tools/makedata/level_parts.h"

namespace {

constexpr RoomStyle HALL = {leveltile::GREYBRICK, leveltile::MARBLE, leveltile::PLASTER, 0};
constexpr RoomStyle ARCH = {leveltile::GOLDTRIM, leveltile::SLABS, leveltile::BEAMS, 2};
constexpr RoomStyle DOOR = {leveltile::GOLDTRIM, leveltile::SLABS, leveltile::METALDOOR, 0};
constexpr RoomStyle PAD = {leveltile::GREYBRICK, leveltile::CONSOLE, leveltile::PLASTER, -4};

// Negative because z grows downward: 32768 above the floor and 24576 above the eye.
constexpr int32_t HALLCEILING = -32768;

}  // namespace

void buildstarthall(MapPlan& plan, LevelLandmarks& landmarks) {
    using namespace leveltile;
    // The corners at x 1536 and 2560 split the north wall, and those at y 1792 and 2304 the east
    // wall, so that the mirror and the door stretch are edges of their own for setedge. Indexes
    // count from 0: edge 1 starts at (1536, 0). Inserting a corner shifts them.
    PointLoop outline = loopthrough({{0, 0},
                                     {1536, 0},
                                     {2560, 0},
                                     {4096, 0},
                                     {4096, 1792},
                                     {4096, 2304},
                                     {4096, 4096},
                                     {0, 4096}},
                                    solidwall(GREYBRICK));
    setedge(outline, 1, blockingportal(GREYBRICK, MIRROR));
    setedge(outline, 4, solidwall(METALDOOR));
    const int hall = addroom(plan, outline, GROUND, HALLCEILING, HALL);
    landmarks.startsector = hall;
    // The start is the middle of the hall, and its z is the eye's height, not the floor's.
    plan.start = {2048, 2048, GROUND - EYEHEIGHT, 0, static_cast<int16_t>(hall)};

    // The sector behind the mirror; the game turns it into the mirror's view.
    addbox(plan, 1536, -128, 2560, 0, GROUND, HALLCEILING, HALL);

    // Needs the hall's number, so the hall must be added first. The pad stands 256 above the floor
    // around it.
    const int pad = addinnerbox(plan, hall, 512, 3072, 1024, 3584, GROUND - 256, HALLCEILING, PAD);
    plan.sectors[pad].primarytag = sectortag::WARP;
    plan.sectors[pad].secondarytag = triggerlink::WARPRING;

    // Floor and ceiling are at the same height, so the door starts shut.
    const int door = addbox(plan, 4096, 1792, 4352, 2304, GROUND, GROUND, DOOR);
    plan.sectors[door].primarytag = sectortag::DOOR;
    // The arch bridges the 256 units to the stair hall, with a ceiling 8192 lower than this
    // hall's.
    addbox(plan, 1536, 4096, 2560, 4352, GROUND, -24576, ARCH);

    plan.sprites.push_back(floorsprite(hall, 2048, 1024, GROUND, EMBLEM, 96));
    for (const Point lamp : {Point{512, 512}, Point{3584, 512}, Point{3584, 3584}, Point{1536, 3584}}) {
        plan.sprites.push_back(facesprite(hall, lamp.x, lamp.y, GROUND, LAMP));
    }
    // Banner and sign hang 16 units in front of the west and east walls.
    plan.sprites.push_back(wallsprite(hall, 16, 2048, -12288, BANNER, 512, 96));
    plan.sprites.push_back(wallsprite(hall, 4080, 1536, -12288, SIGN, 512, 48));
    plan.sprites.push_back(pickup(hall, 2560, 2560, GROUND, HEALTHSMALL));
}
