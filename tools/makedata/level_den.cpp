// The den: sleeping monsters, pods and a creature, turrets that fire when a player comes in
// through the entrance, targets and bumpers in front of the shooting wall, and walls that shots
// bounce off.
#include "tools/makedata/level_parts.h"

namespace {

// Lays out a single room with a small entrance at the north end of its east wall, then fills it
// with sprites. Tags tie the pieces together: the entrance sector and both turrets carry the same
// link value, while the wall tags mark where shots bounce. As in the yard, y grows southward, and
// angles count 2048 to the full turn with 0 pointing east.
constexpr RoomStyle DEN = {leveltile::VIOLETSTONE, leveltile::DIRT, leveltile::BEAMS, 4};
constexpr RoomStyle ENTRANCE = {leveltile::GOLDTRIM, leveltile::HAZARD, leveltile::BEAMS, 2};

constexpr int32_t CEILING = -24576;

}  // namespace

void buildden(MapPlan& plan) {
    using namespace leveltile;
    PointLoop outline = loopthrough({{0, 12544}, {4096, 12544}, {4096, 16640}, {3072, 16640},
                                     {1024, 16640}, {0, 16640}},
                                    solidwall(VIOLETSTONE));
    // Edge 3 is the middle of the south wall, from x 3072 to 1024. Edge 2 is the stretch east of
    // it and edge 5 the whole west wall. The numbers follow the order of the points above.
    setedge(outline, 3, solidwall(TARGETWALL));
    setedge(outline, 2, taggedwall(VIOLETSTONE, walltag::BOUNCE));
    setedge(outline, 5, taggedwall(VIOLETSTONE, walltag::BOUNCE));
    const int den = addroom(plan, outline, GROUND, CEILING, DEN);
    const int entrance = addbox(plan, 4096, 12544, 4352, 13056, GROUND, CEILING, ENTRANCE);
    plan.sectors[entrance].primarytag = sectortag::TRIGGERENTRY;
    // This value must match the secondarytag of the turrets below, or the entrance and the turrets
    // are no longer linked.
    plan.sectors[entrance].secondarytag = triggerlink::DENTURRETS;

    // The monsters face the far wall: a player coming in behind them is not seen at once.
    for (const Point monster : {Point{1536, 13824}, Point{2816, 14592}, Point{1024, 15360}}) {
        SpriteRec rec = facesprite(den, monster.x, monster.y, GROUND, MONSTER);
        rec.status = 2;
        // Half a turn, so west, away from the entrance in the east wall.
        rec.angle = 1024;
        plan.sprites.push_back(rec);
    }
    for (const Point pod : {Point{384, 13056}, Point{640, 13312}, Point{3712, 16256}}) {
        SpriteRec rec = facesprite(den, pod.x, pod.y, GROUND, POD, 32);
        rec.primarytag = spritetag::POD;
        plan.sprites.push_back(rec);
    }
    SpriteRec creature = facesprite(den, 3328, 15872, GROUND, CREATURE, 40);
    creature.status = 10;
    plan.sprites.push_back(creature);

    for (const Point turret : {Point{256, 12800}, Point{256, 16384}}) {
        SpriteRec rec = facesprite(den, turret.x, turret.y, GROUND, BARREL);
        rec.primarytag = spritetag::TURRET;
        rec.secondarytag = triggerlink::DENTURRETS;
        // The test tells the two turrets apart. The northern one, at y 12800, is level with the
        // middle of the entrance and looks straight east; the one in the south-west corner looks
        // north-east, since 1792 is 256, or 45 degrees, short of a full turn.
        rec.angle = turret.y < 14000 ? 0 : 1792;
        plan.sprites.push_back(rec);
    }
    // The targets hang 512 units in front of the shooting wall and 512 units in from its ends at x
    // 1024 and 3072.
    for (const int32_t x : {1536, 2560}) {
        SpriteRec target = wallsprite(den, x, 16128, -4096, TARGETWALL, 0, 48);
        target.primarytag = spritetag::TARGET;
        // The flags are added to those wallsprite has already set, which a plain assignment would
        // lose.
        target.flags |= SPRITE_BLOCKING | SPRITE_HITTABLE;
        plan.sprites.push_back(target);
    }
    plan.sprites.push_back(facesprite(den, 2048, 15616, GROUND, BUMPER));
    plan.sprites.push_back(wallsprite(den, 3584, 14080, GROUND, BUMPER, 512, 96));
    plan.sprites.push_back(pickup(den, 3584, 13312, GROUND, HEALTHHEART));
    plan.sprites.push_back(pickup(den, 512, 14592, GROUND, AMMOB));
    plan.sprites.push_back(facesprite(den, 3840, 12800, GROUND, LAMP));
}
