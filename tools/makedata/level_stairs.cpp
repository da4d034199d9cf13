// The stair hall with its sloped ceiling and high ledge, the stairs up to the roof terrace under the
// eight-panel sky, and the sloped ramp from the terrace down to the den.
#include "tools/makedata/level_parts.h"

namespace {

constexpr RoomStyle STAIRHALL = {leveltile::REDBRICK, leveltile::COBBLE, leveltile::BEAMS, 2};
constexpr RoomStyle LEDGE = {leveltile::REDBRICK, leveltile::PLANKS, leveltile::BEAMS, 4};
constexpr RoomStyle STEP = {leveltile::GOLDTRIM, leveltile::SLABS, leveltile::PLASTER, 0};
constexpr RoomStyle TERRACE = {leveltile::CAVEROCK, leveltile::ROOFTILES, leveltile::SKYEIGHT, 0};
constexpr RoomStyle PAD = {leveltile::CAVEROCK, leveltile::CONSOLE, leveltile::SKYEIGHT, -4};
constexpr RoomStyle RAMP = {leveltile::SANDSTONE, leveltile::SLABS, leveltile::BEAMS, 6};

constexpr int32_t STAIRHALLCEILING = -40960;
constexpr int16_t STAIRHALLCEILINGSLOPE = 1024;  // 4 z per unit: 10240 lower at the stairs
constexpr int32_t LEDGEFLOOR = -24576;  // 1536 above the hall: no jump reaches it
constexpr int STEPS = 7;
constexpr int32_t STEPRISE = 2048;
constexpr int32_t STEPDEPTH = 256;
constexpr int32_t TERRACEFLOOR = GROUND - STEPS * STEPRISE;
constexpr int32_t SKYHEIGHT = -65536;
constexpr int16_t RAMPSLOPE = -2048;  // rises 8 z per unit: 1792 units up to the terrace

void opentosky(SectorPlan& sector) {
    sector.ceiling.flags |= PLANE_SKY;
}

}  // namespace

void buildstairsandterrace(MapPlan& plan) {
    using namespace leveltile;
    // The hall's ceiling slopes down from its north wall (its first wall) toward the stairs.
    const int hall = addbox(plan, 0, 4352, 3072, 6912, GROUND, STAIRHALLCEILING, STAIRHALL);
    plan.sectors[hall].ceiling.slope = STAIRHALLCEILINGSLOPE;
    addhole(plan, hall, loopthrough({{512, 5120}, {512, 5632}, {1024, 5632}, {1024, 5120}},
                                    solidwall(PILLAR)));
    const int ledge = addbox(plan, 3072, 4352, 4096, 6912, LEDGEFLOOR, STAIRHALLCEILING, LEDGE);
    plan.sprites.push_back(pickup(ledge, 3584, 5376, LEDGEFLOOR, AMMOG));
    plan.sprites.push_back(pickup(ledge, 3584, 6144, LEDGEFLOOR, HEALTHLARGE));
    plan.sprites.push_back(facesprite(hall, 2048, 5632, GROUND, BARREL));
    plan.sprites.push_back(facesprite(hall, 256, 6656, GROUND, LAMP));

    for (int k = 0; k < STEPS; ++k) {
        const int32_t top = 6912 + k * STEPDEPTH;
        addbox(plan, 1536, top, 2560, top + STEPDEPTH, GROUND - (k + 1) * STEPRISE, -32768, STEP);
    }

    PointLoop terraceoutline = loopthrough(
        {{0, 8704}, {4096, 8704}, {4096, 9216}, {4096, 9984}, {4096, 10752}, {0, 10752}},
        solidwall(CAVEROCK));
    setedge(terraceoutline, 2, blockingportal(CAVEROCK, STAINEDGLASS));
    const int terrace = addroom(plan, terraceoutline, TERRACEFLOOR, SKYHEIGHT, TERRACE);
    opentosky(plan.sectors[terrace]);
    addbox(plan, 4096, 9216, 4224, 9984, TERRACEFLOOR, TERRACEFLOOR - 16384, TERRACE);

    const int pad = addinnerbox(plan, terrace, 512, 9216, 1024, 9728, TERRACEFLOOR - 256,
                                SKYHEIGHT, PAD);
    plan.sectors[pad].primarytag = sectortag::WARP;
    plan.sectors[pad].secondarytag = triggerlink::WARPRING;
    opentosky(plan.sectors[pad]);

    SpriteRec crystal = facesprite(terrace, 3072, 9728, TERRACEFLOOR, CRYSTAL, 80);
    crystal.primarytag = spritetag::SPIN;
    crystal.flags |= SPRITE_TRANSLUCENT;
    plan.sprites.push_back(crystal);
    for (const Point tree : {Point{384, 8960}, Point{3712, 8960}, Point{3712, 10496}}) {
        plan.sprites.push_back(facesprite(terrace, tree.x, tree.y, TERRACEFLOOR, TREE, 96));
    }
    plan.sprites.push_back(facesprite(terrace, 384, 10496, TERRACEFLOOR, FERN));
    plan.sprites.push_back(pickup(terrace, 2048, 9728, TERRACEFLOOR, AMMOM));
    plan.sprites.push_back(pickup(terrace, 3072, 10368, TERRACEFLOOR, HEALTHMEDIUM));

    // The ramp's first wall is its den end, so the floor and the ceiling rise northward.
    PointLoop rampoutline = loopthrough({{2560, 12544}, {1536, 12544}, {1536, 10752}, {2560, 10752}},
                                        solidwall(SANDSTONE, 6));
    const int ramp = addroom(plan, rampoutline, GROUND, -20480, RAMP);
    plan.sectors[ramp].floor.slope = RAMPSLOPE;
    plan.sectors[ramp].ceiling.slope = RAMPSLOPE;
}
