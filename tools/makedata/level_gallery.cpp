// The door gallery: five rooms in a row joined by a plain door, a lift door, a split door,
// a centre-sliding door and a leaf door, then the swinging door south into the courtyard.
// Switches in wall niches, a closet, an aquarium window, a floor mirror and a cage.
#include "tools/makedata/level_parts.h"

namespace {

// Appends sectors and sprites to a MapPlan for a chain of rooms running west to east between y =
// 1024 and y = 3072, with 256-unit door sectors filling the gaps between them. buildgallery drives
// it: an outline is drawn, chosen edges get special surfaces, addroom turns it into a sector, and
// the index that comes back is used to set tags and to place sprites. A switch or plate and the
// door it works are tied together by holding the same triggerlink value in their secondary tags.
// Neighbours are matched by coordinates alone, so moving a wall means moving the door, niche or
// window that shares it. Smaller z is higher, which is why ceilings are negative.
constexpr RoomStyle ROOM = {leveltile::TRIMPANEL, leveltile::CARPET, leveltile::PLASTER, 0};
constexpr RoomStyle DARKROOM = {leveltile::ICEBLOCKS, leveltile::SLABS, leveltile::PLASTER, 4};
constexpr RoomStyle DOORWAY = {leveltile::GOLDTRIM, leveltile::SLABS, leveltile::METALDOOR, 0};
constexpr RoomStyle WOODEN = {leveltile::WOODDOOR, leveltile::SLABS, leveltile::PLASTER, 0};
constexpr RoomStyle NICHE = {leveltile::TRIMPANEL, leveltile::SLABS, leveltile::PLASTER, 8};
constexpr RoomStyle CLOSET = {leveltile::CRATE, leveltile::PLANKS, leveltile::BEAMS, 6};
constexpr RoomStyle AQUARIUM = {leveltile::BLUEPLATES, leveltile::WATER, leveltile::PLASTER, 0};
constexpr RoomStyle MIRRORFLOOR = {leveltile::TRIMPANEL, leveltile::FLOORMIRROR, leveltile::PLASTER, 0};
constexpr RoomStyle PLATE = {leveltile::TRIMPANEL, leveltile::HAZARD, leveltile::PLASTER, 0};

// The room height that the doors' closed heights are chosen against: the split door rests at
// -12288, exactly half of this.
constexpr int32_t CEILING = -24576;
constexpr int32_t NORTH = 1024;  // the rooms' north and south walls
constexpr int32_t SOUTH = 3072;

// Builds on blockingportal, which shows the picture and stops bodies and shots, then adds the
// switch tag and the link it fires. The edge is a portal rather than a plain wall, so it needs a
// sector behind it; addniche over the same x span supplies one.
WallSurface wallswitch(int16_t picture, int16_t target) {
    WallSurface wall = blockingportal(leveltile::TRIMPANEL, picture);
    wall.primarytag = walltag::SWITCH;
    wall.secondarytag = target;
    return wall;
}

// The recess is 128 deep, from y = 896 to the rooms' north wall at 1024. Its x1 and x2 must equal
// the ends of the switch edge in the room's outline, as 5504 and 5760 do for the closet switch.
int addniche(MapPlan& plan, int32_t x1, int32_t x2) {
    return addbox(plan, x1, NORTH - 128, x2, NORTH, GROUND, CEILING, NICHE);
}

// Floor and ceiling both start at closedz, so the sector has no height and the way is shut until
// something moves a plane. The y span 1792 to 2304 is the doorway that the room outlines cut
// corners for, so changing it here means changing those corners too.
int adddoor(MapPlan& plan, int32_t x1, int32_t x2, int16_t tag, int32_t closedz) {
    const int door = addbox(plan, x1, 1792, x2, 2304, closedz, closedz, DOORWAY);
    plan.sectors[door].primarytag = tag;
    return door;
}

// Opens by sliding both tips, which meet at the door's centre, back along y.
void addcentredoor(MapPlan& plan) {
    // The point 11136, 2048 appears twice, once as the tip of the southern half and once as the
    // tip of the northern half, so the sector is pinched to zero width in the middle while shut.
    // The planes stand at full room height; the outline alone closes the way.
    const int door = addroom(plan,
                             loopthrough({{11008, 1792},
                                          {11008, 2304},
                                          {11072, 2080},
                                          {11136, 2048},
                                          {11200, 2080},
                                          {11264, 2304},
                                          {11264, 1792},
                                          {11200, 2016},
                                          {11136, 2048},
                                          {11072, 2016}},
                                         solidwall(leveltile::WOODDOOR)),
                             GROUND, CEILING, WOODEN);
    plan.sectors[door].primarytag = sectortag::CENTREDOOR;
}

// Two leaves meet face to face along y = 2048 and slide into pockets above and below the
// doorway; the walls tagged as leaves are the faces.
void addleafdoor(MapPlan& plan) {
    // The frame surface is the default for the whole outline; the setedge calls below replace it
    // edge by edge, counting from 0 at the first corner.
    const WallSurface frame = solidwall(leveltile::GOLDTRIM);
    WallSurface sealed = frame;
    // These strips lie on the same x lines as the walls of rooms 4 and 5. Forcing them solid keeps
    // the pockets from opening into the rooms, so that the doorway from y = 1792 to 2304 is the
    // one way through.
    sealed.link = WallLink::solid;
    PointLoop loop = loopthrough({{13312, 1536},
                                  {13376, 1536},
                                  {13376, 1792},
                                  {13376, 2048},
                                  {13504, 2048},
                                  {13504, 1792},
                                  {13504, 1536},
                                  {13568, 1536},
                                  {13568, 1792},
                                  {13568, 2304},
                                  {13568, 2560},
                                  {13504, 2560},
                                  {13504, 2304},
                                  {13504, 2048},
                                  {13376, 2048},
                                  {13376, 2304},
                                  {13376, 2560},
                                  {13312, 2560},
                                  {13312, 2304},
                                  {13312, 1792}},
                                 frame);
    // The long sides of the two leaves, 256 units each: edges 2 and 4 flank the northern leaf from
    // 1792 to 2048, edges 12 and 14 the southern one from 2048 to 2304.
    for (int leafside : {2, 4, 12, 14}) {
        setedge(loop, leafside, solidwall(leveltile::WOODDOOR));
    }
    // Edge 3 runs from 13376 to 13504 at y = 2048 and ends the northern leaf; edge 13 covers the
    // same segment backwards and ends the southern one. The leaves touch there, so the shut sector
    // is two strips of 64 units, one on either side of them.
    setedge(loop, 3, taggedwall(leveltile::WOODDOOR, walltag::SLIDINGLEAF));
    setedge(loop, 13, taggedwall(leveltile::WOODDOOR, walltag::SLIDINGLEAF));
    // Edges 7 and 9 are on the x = 13568 side, 17 and 19 on the x = 13312 side. Edges 8 and 18,
    // the doorway itself, are left out on purpose, since sealing them would shut the door for
    // good.
    for (int strip : {7, 9, 17, 19}) {
        setedge(loop, strip, sealed);
    }
    const int door = addroom(plan, loop, GROUND, CEILING, WOODEN);
    plan.sectors[door].primarytag = sectortag::LEAFDOOR;
    // The same link is given to the wall button in room 4.
    plan.sectors[door].secondarytag = triggerlink::LEAFBUTTON;
}

// The leaf is a slab hinged at its first corner; it swings a quarter turn toward the north.
void addswingdoor(MapPlan& plan) {
    const int vestibule = addbox(plan, 14336, SOUTH, 14848, 4096, GROUND, CEILING, DOORWAY);
    // DOORWAY brings a metal door ceiling, which suits sectors that close from above; this one
    // stays open at full height, so its ceiling is replaced.
    plan.sectors[vestibule].ceiling.tile = leveltile::PLASTER;
    plan.sectors[vestibule].primarytag = sectortag::SWINGDOORS;
    // The leaf is 448 long and 32 thick, with 32 units of clearance to the vestibule wall at
    // either end. Turned north about 14368, 3584 it reaches y = 3584 - 448 = 3136, still 64 short
    // of the room at 3072; a longer leaf or a hinge further north would use up that margin.
    PointLoop leaf = loopthrough({{14368, 3584}, {14368, 3616}, {14816, 3616}, {14816, 3584}},
                                 solidwall(leveltile::WOODDOOR));
    // Edge 0 starts at the hinge corner, so the tag sits where the leaf turns. Reordering the
    // corners would move it.
    setedge(leaf, 0, taggedwall(leveltile::WOODDOOR, walltag::SWINGLEAF));
    // No sector is added inside this hole, so the leaf is a solid block standing in the vestibule.
    addhole(plan, vestibule, leaf);
}

}  // namespace

// Edge numbers in the setedge calls count from the outline's first corner: edge i runs from corner
// i to the next one. Inserting a corner shifts the later numbers, so the calls have to be changed
// with it. Sprites carry the sector passed to them, which must be the sector their x and y lie in.
void buildgallery(MapPlan& plan) {
    using namespace leveltile;

    // Room 1: a closet behind a one-shot switch, and the lever of the lift door.
    PointLoop first = loopthrough({{4352, NORTH},
                                   {4608, NORTH},
                                   {5120, NORTH},
                                   {5504, NORTH},
                                   {5760, NORTH},
                                   {5888, NORTH},
                                   {6144, NORTH},
                                   {6400, NORTH},
                                   {6400, 1792},
                                   {6400, 2304},
                                   {6400, SOUTH},
                                   {4352, SOUTH},
                                   {4352, 2304},
                                   {4352, 1792}},
                                  solidwall(TRIMPANEL));
    // Edge 1 spans x = 4608 to 5120, the exact width of the closet door built below.
    setedge(first, 1, solidwall(METALDOOR));
    setedge(first, 3, wallswitch(SWITCHONCE, triggerlink::CLOSETONCE));
    setedge(first, 5, wallswitch(SWITCHLEVER, triggerlink::LIFTLEVER));
    // Edge 8 is the doorway stretch from y = 1792 to 2304 on the lift; room 2 gives its own side
    // of the lift the same surface.
    setedge(first, 8, solidwall(HAZARD));
    setedge(first, 12, solidwall(METALDOOR));
    const int room1 = addroom(plan, first, GROUND, CEILING, ROOM);
    // Floor and ceiling both lie on the ground, so the door starts shut, and it has the link of
    // the switch on edge 3.
    const int closetdoor = addbox(plan, 4608, NORTH - 128, 5120, NORTH, GROUND, GROUND, DOORWAY);
    plan.sectors[closetdoor].primarytag = sectortag::DOOR;
    plan.sectors[closetdoor].secondarytag = triggerlink::CLOSETONCE;
    const int closet = addbox(plan, 4352, 256, 5376, NORTH - 128, GROUND, -16384, CLOSET);
    // This puts the switch's own link on the closet as well, so the closet, its door and the
    // switch share one value.
    keepoutrespawns(plan, closet, triggerlink::CLOSETONCE);
    plan.sprites.push_back(pickup(closet, 4608, 512, GROUND, HEALTHLARGE));
    plan.sprites.push_back(pickup(closet, 5120, 512, GROUND, AMMOB));
    addniche(plan, 5504, 5760);
    addniche(plan, 5888, 6144);
    plan.sprites.push_back(facesprite(room1, 4608, 2816, GROUND, LAMP));
    // The banner hangs 16 units in front of the south wall. Its panel runs along angle 0, which
    // wallsprite turns into a facing of 1536, north into the room.
    plan.sprites.push_back(wallsprite(room1, 5376, SOUTH - 16, -12288, BANNER, 0, 96));

    // Closed, the lift's floor stands at its ceiling; opening lowers it to the rooms' floor.
    const int lift = adddoor(plan, 6400, 6656, sectortag::LIFT, -16384);
    plan.sectors[lift].secondarytag = triggerlink::LIFTLEVER;

    // Room 2: the aquarium behind glass and a mirror floor.
    PointLoop second = loopthrough({{6656, NORTH},
                                    {7168, NORTH},
                                    {8192, NORTH},
                                    {8704, NORTH},
                                    {8704, 1792},
                                    {8704, 2304},
                                    {8704, SOUTH},
                                    {6656, SOUTH},
                                    {6656, 2304},
                                    {6656, 1792}},
                                   solidwall(TRIMPANEL));
    WallSurface glass = solidwall(TRIMPANEL);
    glass.maskedtile = GLASSPANE;
    // Bodies and shots are both stopped, unlike barredwindow, whose flags leave out
    // WALL_BLOCKSHOTS.
    glass.flags = WALL_BLOCKING | WALL_MASKED | WALL_TRANSLUCENT | WALL_BLOCKSHOTS;
    glass.link = WallLink::portal;
    setedge(second, 1, glass);
    setedge(second, 4, solidwall(METALDOOR));
    setedge(second, 8, solidwall(HAZARD));
    const int room2 = addroom(plan, second, GROUND, CEILING, ROOM);
    PointLoop tank = loopthrough({{7168, 512}, {8192, 512}, {8192, NORTH}, {7168, NORTH}},
                                 solidwall(BLUEPLATES));
    // Edge 2 of the tank is the same segment as edge 1 of the room, run backwards. Both sides need
    // the glass, because bodies and shots are stopped by the side they come from.
    setedge(tank, 2, glass);
    keepoutrespawns(plan, addroom(plan, tank, 2048, CEILING, AQUARIUM), triggerlink::SHOWCASE);
    // The mirror is a sector of its own cut into the room. The ferns stand at y = 2816, south of
    // its edge at 2560, and so belong to room2.
    addinnerbox(plan, room2, 7168, 1536, 8192, 2560, GROUND, CEILING, MIRRORFLOOR);
    plan.sprites.push_back(facesprite(room2, 6912, 2816, GROUND, FERN));
    plan.sprites.push_back(facesprite(room2, 8448, 2816, GROUND, FERN));

    adddoor(plan, 8704, 8960, sectortag::SPLITDOOR, -12288);

    // Room 3: a pressure plate opens the cage in the north wall.
    PointLoop third = loopthrough({{8960, NORTH},
                                   {9728, NORTH},
                                   {10240, NORTH},
                                   {11008, NORTH},
                                   {11008, SOUTH},
                                   {8960, SOUTH},
                                   {8960, 2304},
                                   {8960, 1792}},
                                  solidwall(ICEBLOCKS));
    // Edge 1 spans 9728 to 10240, the width of the cage door, so the bars are on the stretch of
    // wall that opens.
    setedge(third, 1, solidwall(BARS));
    setedge(third, 6, solidwall(METALDOOR));
    const int room3 = addroom(plan, third, GROUND, CEILING, DARKROOM);
    // The plate has the room's own floor and ceiling heights, so it is told apart by its tile and
    // tags alone. It covers y = 1792 to 2304, the same band as the doorways, and so lies on the
    // straight line between them.
    const int plate = addinnerbox(plan, room3, 9472, 1792, 10496, 2304, GROUND, CEILING, PLATE);
    plan.sectors[plate].primarytag = sectortag::TRIGGERONCE;
    plan.sectors[plate].secondarytag = triggerlink::CAGEPLATE;
    const int cagedoor = addbox(plan, 9728, NORTH - 128, 10240, NORTH, GROUND, GROUND, DOORWAY);
    plan.sectors[cagedoor].primarytag = sectortag::DOOR;
    plan.sectors[cagedoor].secondarytag = triggerlink::CAGEPLATE;
    const int cage = addbox(plan, 9472, 256, 10496, NORTH - 128, GROUND, -16384, CLOSET);
    keepoutrespawns(plan, cage, triggerlink::CAGEPLATE);
    SpriteRec creature = facesprite(cage, 9984, 512, GROUND, CREATURE, 40);
    creature.status = 10;
    plan.sprites.push_back(creature);
    plan.sprites.push_back(wallsprite(room3, 9984, SOUTH - 16, -12288, SIGN, 0, 48));

    addcentredoor(plan);

    // Room 4: the button of the leaf door, and a bumper.
    PointLoop fourth = loopthrough({{11264, NORTH},
                                    {12032, NORTH},
                                    {12288, NORTH},
                                    {13312, NORTH},
                                    {13312, SOUTH},
                                    {11264, SOUTH}},
                                   solidwall(TRIMPANEL));
    // Edge 1 must keep the x span of the niche added just below, 12032 to 12288, or the button's
    // portal has nothing behind it.
    setedge(fourth, 1, wallswitch(SWITCHBUTTON, triggerlink::LEAFBUTTON));
    const int room4 = addroom(plan, fourth, GROUND, CEILING, ROOM);
    addniche(plan, 12032, 12288);
    plan.sprites.push_back(facesprite(room4, 12288, 2560, GROUND, BUMPER));
    plan.sprites.push_back(pickup(room4, 11776, 2560, GROUND, HEALTHSMALL));

    addleafdoor(plan);

    // Room 5: a sleeping monster facing north; the swinging door leads south.
    const int room5 = addbox(plan, 13568, NORTH, 15616, SOUTH, GROUND, CEILING, DARKROOM);
    SpriteRec monster = facesprite(room5, 15104, 1536, GROUND, MONSTER);
    // levelfeaturenotes counts a monster as awake when its status is 1 and as sleeping otherwise.
    monster.status = 2;
    monster.angle = 1536;
    plan.sprites.push_back(monster);
    plan.sprites.push_back(facesprite(room5, 13824, 2816, GROUND, LAMP));
    addswingdoor(plan);
}
