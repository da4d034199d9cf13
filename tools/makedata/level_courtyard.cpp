// The courtyard under the two-panel sky: the pool among four pillars, a stage, the fountain, a waterfall, a wall mirror,
// the third warp pad, a barred window and an arch west to the machine hall, an arch south
// to the east station.
#include "tools/makedata/level_parts.h"

namespace {

// Lays out one large open-air room and then places everything else inside it or against its walls.
// The yard's outline comes first, since the pool, stage, pad and pillars need its sector index,
// and the rooms behind its west and south walls reuse its coordinates. Sprites follow, each given
// the index of the sector it stands in. Here y grows southward and z grows downward, so a floor at
// GROUND - 2048 is a raised one.
constexpr RoomStyle YARD = {leveltile::MOSSYSTONE, leveltile::GRASS, leveltile::SKYTWO, 0};
constexpr RoomStyle POOLSTYLE = {leveltile::MOSSYSTONE, leveltile::POOL, leveltile::SKYTWO, 0};
constexpr RoomStyle PAD = {leveltile::MOSSYSTONE, leveltile::CONSOLE, leveltile::SKYTWO, -4};
constexpr RoomStyle STAGE = {leveltile::GOLDTRIM, leveltile::SLABS, leveltile::SKYTWO, 0};
constexpr RoomStyle ARCH = {leveltile::GOLDTRIM, leveltile::COBBLE, leveltile::BEAMS, 2};
constexpr RoomStyle SILL = {leveltile::MOSSYSTONE, leveltile::SLABS, leveltile::BEAMS, 2};
constexpr RoomStyle MIRRORBACK = {leveltile::MOSSYSTONE, leveltile::SLABS, leveltile::PLASTER, 0};

constexpr int32_t SKYHEIGHT = -65536;

// Pool, stage and pad are sectors of their own, so each needs this flag as well as the yard; one
// without it would show as a patch of ordinary ceiling in the sky.
void opentosky(SectorPlan& sector) { sector.ceiling.flags |= PLANE_SKY; }

}  // namespace

void buildcourtyard(MapPlan& plan) {
    using namespace leveltile;
    // The loop runs clockwise on the plan, starting in the north-west corner. Corners in the
    // middle of a straight side exist to cut out a stretch of wall that gets its own look or tag.
    PointLoop outline = loopthrough({{10240, 4096},
                                     {18432, 4096},
                                     {18432, 7680},
                                     {18432, 8192},
                                     {18432, 12288},
                                     {12288, 12288},
                                     {11264, 12288},
                                     {10240, 12288},
                                     {10240, 11264},
                                     {10240, 10240},
                                     {10240, 6144},
                                     {10240, 5120}},
                                    solidwall(MOSSYSTONE));
    // Edge n runs from point n to point n + 1, so edge 2 is the stretch from y 7680 to 8192 on the
    // east side. Adding or removing a point in the outline shifts these numbers and would put the
    // features on the wrong walls.
    setedge(outline, 2, taggedwall(FOUNTAIN, walltag::FOUNTAIN));
    setedge(outline, 5, taggedwall(WATER, walltag::SCROLLUP));
    setedge(outline, 8, blockingportal(MOSSYSTONE, MIRROR));
    setedge(outline, 10, barredwindow());
    const int yard = addroom(plan, outline, GROUND, SKYHEIGHT, YARD);
    opentosky(plan.sectors[yard]);

    const int pool = addinnerbox(plan, yard, 13312, 7168, 15360, 9216, 1024, SKYHEIGHT, POOLSTYLE);
    plan.sectors[pool].primarytag = sectortag::POOL;
    opentosky(plan.sectors[pool]);

    // Four pillars stand round the pool, and a raised stage in the north-east corner.
    for (const Point corner : {Point{12544, 6400}, Point{15872, 6400}, Point{12544, 9728},
                               Point{15872, 9728}}) {
        // The hole is listed the opposite way round from the yard's outline. Each pillar is 256
        // units square and stands 512 units clear of the pool on both axes: the first ends at x
        // 12800 and y 6656, while the pool starts at 13312 and 7168.
        addhole(plan, yard, loopthrough({{corner.x, corner.y}, {corner.x, corner.y + 256},
                                         {corner.x + 256, corner.y + 256}, {corner.x + 256, corner.y}},
                                        solidwall(PILLAR)));
    }
    const int stage = addinnerbox(plan, yard, 16384, 4608, 17920, 6144, GROUND - 2048, SKYHEIGHT, STAGE);
    opentosky(plan.sectors[stage]);
    plan.sprites.push_back(floorsprite(stage, 17152, 5376, GROUND - 2048, EMBLEM, 128));
    plan.sprites.push_back(facesprite(stage, 16640, 4864, GROUND - 2048, LAMP));
    plan.sprites.push_back(facesprite(stage, 17664, 4864, GROUND - 2048, LAMP));

    const int pad = addinnerbox(plan, yard, 11264, 10752, 11776, 11264, GROUND - 256, SKYHEIGHT, PAD);
    plan.sectors[pad].primarytag = sectortag::WARP;
    plan.sectors[pad].secondarytag = triggerlink::WARPRING;
    opentosky(plan.sectors[pad]);

    // This shallow room lies directly behind the mirror edge, and its east side has the same ends,
    // y 10240 and 11264.
    addbox(plan, 10112, 10240, 10240, 11264, GROUND, -32768, MIRRORBACK);
    PointLoop sill = loopthrough({{9984, 5120}, {10240, 5120}, {10240, 6144}, {9984, 6144}},
                                 solidwall(MOSSYSTONE));
    // Edge 1 is the side shared with the yard's edge 10, and edge 3 is the far side to the west.
    // The bars are set on both sides of the shared opening.
    setedge(sill, 1, barredwindow());
    setedge(sill, 3, barredwindow());
    addroom(plan, sill, -4096, -20480, SILL);
    // The arches touch the yard along part of a longer edge: this one takes y 8192 to 9216 of the
    // west side, the next x 16896 to 17920 of the south side.
    addbox(plan, 9984, 8192, 10240, 9216, GROUND, -24576, ARCH);
    addbox(plan, 16896, 12288, 17920, 12544, GROUND, -24576, ARCH);

    for (const Point tree : {Point{10752, 4608}, Point{18176, 4352}, Point{17920, 11776},
                             Point{12800, 6144}, Point{16384, 10240}}) {
        plan.sprites.push_back(facesprite(yard, tree.x, tree.y, GROUND, TREE, 112));
    }
    // Each fern stands 256 units outside a corner of the pool; the bumper below takes the fourth
    // corner.
    for (const Point fern : {Point{13056, 6912}, Point{15616, 6912}, Point{13056, 9472}}) {
        plan.sprites.push_back(facesprite(yard, fern.x, fern.y, GROUND, FERN));
    }
    plan.sprites.push_back(facesprite(yard, 15616, 9472, GROUND, BUMPER));
    plan.sprites.push_back(facesprite(yard, 12800, 8192, GROUND, BUMPER));
    plan.sprites.push_back(wallsprite(yard, 16384, 8192, GROUND, BUMPER, 512, 96));
    plan.sprites.push_back(pickup(yard, 14336, 6400, GROUND, FLIGHT));
    plan.sprites.push_back(pickup(yard, 17408, 8960, GROUND, HEALTHMEDIUM));
    SpriteRec pod = facesprite(yard, 17664, 10752, GROUND, POD, 32);
    pod.primarytag = spritetag::POD;
    plan.sprites.push_back(pod);
    SpriteRec monster = facesprite(yard, 11520, 8704, GROUND, MONSTER);
    monster.status = 2;
    monster.angle = 0;  // faces the pool: wakes when the player comes round in front of it
    plan.sprites.push_back(monster);
}
