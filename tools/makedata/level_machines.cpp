// The machine hall: a platform floating over a lava pit, a carousel, a waterfall, the
// conveyor alcove of scrolling walls, and a vault opened by a lever on the wall.
#include <tuple>

#include "tools/makedata/level_parts.h"

namespace {

// Appends one large hall to the MapPlan and then the moving and openable sectors in and around it,
// returning nothing but the changed plan. The hall comes first because the pit and carousel are
// cut into it by index, and the platform is in turn cut into the pit. The conveyor alcove and the
// vault are boxes touching the hall's south wall at y = 10240. Motion is not computed here:
// sectors, walls and sprites just receive tags and links for the game to act on.
constexpr RoomStyle HALL = {leveltile::TECHWALL, leveltile::HEXTECH, leveltile::BEAMS, 0};
constexpr RoomStyle PIT = {leveltile::HAZARD, leveltile::LAVA, leveltile::BEAMS, -8};
constexpr RoomStyle PLATFORM = {leveltile::HAZARD, leveltile::GRATE, leveltile::BEAMS, 0};
constexpr RoomStyle CAROUSEL = {leveltile::GOLDTRIM, leveltile::CHECKER, leveltile::BEAMS, 0};
constexpr RoomStyle CONVEYOR = {leveltile::HAZARD, leveltile::GRATE, leveltile::BEAMS, 4};
constexpr RoomStyle DOORWAY = {leveltile::GOLDTRIM, leveltile::SLABS, leveltile::METALDOOR, 0};
constexpr RoomStyle VAULT = {leveltile::CRATE, leveltile::PLANKS, leveltile::BEAMS, 6};
constexpr RoomStyle NICHE = {leveltile::TECHWALL, leveltile::SLABS, leveltile::BEAMS, 8};

constexpr int32_t CEILING = -40960;

}  // namespace

void buildmachinehall(MapPlan& plan) {
    using namespace leveltile;
    PointLoop outline = loopthrough({{4352, 3328},
                                     {6912, 3328},
                                     {7424, 3328},
                                     {9984, 3328},
                                     {9984, 5120},
                                     {9984, 6144},
                                     {9984, 10240},
                                     {4352, 10240},
                                     {4352, 9216},
                                     {4352, 8192}},
                                    solidwall(TECHWALL));
    // Edge 1 runs from x = 6912 to 7424 and is a portal that blocks, so it needs the shallow niche
    // added below with the same span behind it.
    setedge(outline, 1, blockingportal(TECHWALL, STAINEDGLASS));
    // Edge 4 is the stretch of the east wall from y = 5120 to 6144. The bars stop bodies, but
    // their flags do not stop shots.
    setedge(outline, 4, barredwindow());
    // Edge 8, from y = 9216 to 8192 on the west wall, is the waterfall.
    setedge(outline, 8, taggedwall(WATER, walltag::SCROLLUP));
    const int hall = addroom(plan, outline, GROUND, CEILING, HALL);
    addbox(plan, 6912, 3200, 7424, 3328, GROUND, -24576, NICHE);

    // The platform drifts diagonally inside the pit, starting toward its north-west corner
    // (the marker is its corner at the smallest x and y), and bobs up and down.
    const int pit = addinnerbox(plan, hall, 5120, 4096, 8192, 6144, 4096, CEILING, PIT);
    // The outline is made by hand instead of with addinnerbox because its first edge has to carry
    // the marker. It leaves 512 units of pit to the north, west and south, and 1536 to the east.
    PointLoop platformoutline = loopthrough({{5632, 4608}, {6656, 4608}, {6656, 5632}, {5632, 5632}},
                                            solidwall(HAZARD));
    setedge(platformoutline, 0, taggedwall(HAZARD, walltag::PLATFORMMARKER));
    // The hole goes into the pit, not the hall, since the pit is the sector around the platform.
    // Its corners go round the opposite way to the platform's own outline, as in addinnerbox.
    addhole(plan, pit, loopthrough({{5632, 4608}, {5632, 5632}, {6656, 5632}, {6656, 4608}},
                                   solidwall(HAZARD)));
    const int platform = addroom(plan, platformoutline, GROUND, CEILING, PLATFORM);
    plan.sectors[platform].primarytag = sectortag::PLATFORM;
    plan.sprites.push_back(pickup(platform, 6144, 5120, GROUND, HEALTHLARGE));

    // The disc's sector stands 1024 above the ground, so the barrel placed at its centre, 7168,
    // 8192, needs the same raised z.
    const int carousel = addinnerbox(plan, hall, 6656, 7680, 7680, 8704, GROUND - 1024, CEILING,
                                     CAROUSEL);
    plan.sectors[carousel].primarytag = sectortag::CAROUSEL;
    plan.sprites.push_back(facesprite(carousel, 7168, 8192, GROUND - 1024, BARREL));

    const int conveyor = addbox(plan, 5120, 10240, 7168, 11264, GROUND, -24576, CONVEYOR);
    plan.sectors[conveyor].primarytag = sectortag::SCROLLWALLS;
    plan.sprites.push_back(pickup(conveyor, 6144, 10880, GROUND, AMMOB));

    // Floor and ceiling are both at GROUND, so the vault starts shut. The 128 units of depth fill
    // the gap between the hall at 10240 and the vault at 10368.
    const int vaultdoor = addbox(plan, 7680, 10240, 8192, 10368, GROUND, GROUND, DOORWAY);
    plan.sectors[vaultdoor].primarytag = sectortag::DOOR;
    plan.sectors[vaultdoor].secondarytag = triggerlink::VAULTLEVER;
    const int vault = addbox(plan, 7424, 10368, 8448, 11264, GROUND, -16384, VAULT);
    // Runs after the vault exists, because it takes the sector's index; it stores the same link as
    // the door and both levers.
    keepoutrespawns(plan, vault, triggerlink::VAULTLEVER);
    plan.sprites.push_back(pickup(vault, 7680, 10880, GROUND, AMMOG));
    plan.sprites.push_back(pickup(vault, 8192, 10880, GROUND, AMMOM));
    plan.sprites.push_back(pickup(vault, 7936, 11008, GROUND, HEALTHHEART));

    // A lever outside and one inside, so that nobody is shut in by someone else.
    for (const auto& [sector, x, y] : {std::tuple{hall, 8960, 10224}, std::tuple{vault, 7936, 11248}}) {
        // Each lever hangs 16 units in front of a south wall, 10240 - 16 in the hall and 11264 -
        // 16 in the vault. Angle 0 makes both face north, into the sector they are listed in.
        SpriteRec lever = wallsprite(sector, x, y, -6144, SWITCHLEVER, 0, 48);
        lever.primarytag = spritetag::SWITCH;
        lever.secondarytag = triggerlink::VAULTLEVER;
        plan.sprites.push_back(lever);
    }

    // Each lamp stands 256 units in from both walls of its corner, for example 4352 + 256 = 4608
    // and 3328 + 256 = 3584.
    for (const Point lamp : {Point{4608, 3584}, Point{9728, 3584}, Point{9728, 9984}, Point{4608, 9984}}) {
        plan.sprites.push_back(facesprite(hall, lamp.x, lamp.y, GROUND, LAMP));
    }
    for (const Point pod : {Point{9216, 7168}, Point{9472, 7552}}) {
        SpriteRec rec = facesprite(hall, pod.x, pod.y, GROUND, POD, 32);
        rec.primarytag = spritetag::POD;
        plan.sprites.push_back(rec);
    }
    // An awake monster roams the hall and hunts whoever comes in.
    SpriteRec monster = facesprite(hall, 8704, 4608, GROUND, MONSTER);
    // Status 1 is the value that levelfeaturenotes reports as awake.
    monster.status = 1;
    monster.angle = 1024;
    plan.sprites.push_back(monster);
}
