// Building blocks shared by the areas of the demo level.
#include "tools/makedata/level_parts.h"

#include <utility>

// Small builders that the area files combine into a MapPlan. Wall surfaces start from solidwall
// and gain tags, pictures or flags; loopthrough spreads one surface over an outline and setedge
// changes single edges; addroom stores the outline as a sector. The index addroom returns is the
// handle for tagging the sector, cutting holes in it and placing sprites, and appending more
// sectors does not change it.
WallSurface solidwall(int16_t tile, int8_t shade) {
    WallSurface wall;
    wall.tile = tile;
    wall.shade = shade;
    return wall;
}

WallSurface taggedwall(int16_t tile, int16_t primarytag, int16_t secondarytag) {
    WallSurface wall = solidwall(tile);
    wall.primarytag = primarytag;
    wall.secondarytag = secondarytag;
    return wall;
}

// The picture goes in the masked tile, yet WALL_MASKED is not set. The flags stop both bodies and
// shots, so this is a wall to the player although it links two sectors.
WallSurface blockingportal(int16_t tile, int16_t picture) {
    WallSurface wall = solidwall(tile);
    wall.maskedtile = picture;
    wall.flags = WALL_BLOCKING | WALL_BLOCKINGPORTAL | WALL_BLOCKSHOTS;
    wall.link = WallLink::portal;
    return wall;
}

// Without WALL_BLOCKSHOTS, bodies are stopped while shots are not.
WallSurface barredwindow() {
    WallSurface bars = solidwall(leveltile::MOSSYSTONE);
    bars.maskedtile = leveltile::BARS;
    bars.flags = WALL_BLOCKING | WALL_MASKED;
    bars.link = WallLink::portal;
    return bars;
}

// Needs at least one corner, since the first is read again to close the loop.
PointLoop loopthrough(std::initializer_list<Point> corners, const WallSurface& wall) {
    PointLoop loop;
    for (const Point& corner : corners) {
        loop.push_back({corner.x, corner.y, wall});
    }
    // The closing point repeats the first corner with a default surface. Four corners give five
    // points, and edge 3, from the last corner back to the first, takes its surface from point 3.
    loop.push_back({corners.begin()->x, corners.begin()->y, {}});
    return loop;
}

// The index is not checked; it must be less than the number of corners passed to loopthrough.
void setedge(PointLoop& loop, int index, const WallSurface& wall) { loop[index].wall = wall; }

// Uses the style for the two planes only: style.wall is not read, because the outline already
// carries its surfaces. addbox is the variant that applies the style's wall tile and shade.
int addroom(MapPlan& plan, PointLoop outline, int32_t floorz, int32_t ceilingz,
            const RoomStyle& style) {
    SectorPlan room;
    room.loops.push_back(std::move(outline));
    room.floor.height = floorz;
    room.floor.tile = style.floor;
    room.floor.shade = style.shade;
    room.ceiling.height = ceilingz;
    room.ceiling.tile = style.ceiling;
    room.ceiling.shade = style.shade;
    plan.sectors.push_back(std::move(room));
    return static_cast<int>(plan.sectors.size()) - 1;
}

int addbox(MapPlan& plan, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t floorz,
           int32_t ceilingz, const RoomStyle& style) {
    return addroom(plan, rectangleloop(x1, y1, x2, y2, solidwall(style.wall, style.shade)), floorz,
                   ceilingz, style);
}

void addhole(MapPlan& plan, int sector, PointLoop hole) {
    plan.sectors[sector].loops.push_back(std::move(hole));
}

// Cuts the box out of the outer sector and fills the gap with a new one, whose index is returned.
// The box must lie inside the outer sector.
int addinnerbox(MapPlan& plan, int outer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t floorz, int32_t ceilingz, const RoomStyle& style) {
    // The outer side of the cut takes the tile of the outer sector's very first edge, so giving
    // edge 0 a special surface would change it here as well.
    const WallSurface outerwall = solidwall(plan.sectors[outer].loops[0][0].wall.tile);
    // The hole runs down its west side first, the opposite way round to the outlines of the rooms.
    addhole(plan, outer, loopthrough({{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}}, outerwall));
    return addbox(plan, x1, y1, x2, y2, floorz, ceilingz, style);
}

// Simply overwrites the secondary tag, the field doors and warp pads use for their link, so a link
// set earlier on the same sector is lost.
void keepoutrespawns(MapPlan& plan, int sector, int16_t link) {
    plan.sectors[sector].secondarytag = link;
}

namespace {

SpriteRec sprite(int sector, int32_t x, int32_t y, int32_t z, int16_t tile, uint8_t scale) {
    // The braces zero the fields not set below, so flags and both tags start at 0 and facesprite
    // can return the record as it is.
    SpriteRec rec{};
    rec.x = x;
    rec.y = y;
    rec.z = z;
    rec.tile = tile;
    rec.scalex = scale;
    rec.scaley = scale;
    rec.clipradius = 32;
    rec.sector = static_cast<int16_t>(sector);
    rec.status = 0;
    rec.ownerid = -1;
    return rec;
}

}  // namespace

SpriteRec facesprite(int sector, int32_t x, int32_t y, int32_t z, int16_t tile, uint8_t scale) {
    return sprite(sector, x, y, z, tile, scale);
}

SpriteRec wallsprite(int sector, int32_t x, int32_t y, int32_t z, int16_t tile, int16_t angle,
                     uint8_t scale) {
    SpriteRec rec = sprite(sector, x, y, z, tile, scale);
    rec.flags = SPRITE_KIND_WALL;
    // `angle` is the direction the panel runs along; the sprite's angle is the way its
    // picture faces, a quarter turn less.
    rec.angle = static_cast<int16_t>((angle + 1536) & 2047);
    return rec;
}

SpriteRec floorsprite(int sector, int32_t x, int32_t y, int32_t z, int16_t tile, uint8_t scale) {
    SpriteRec rec = sprite(sector, x, y, z, tile, scale);
    rec.flags = SPRITE_KIND_FLOOR;
    return rec;
}

// The same record as a face sprite, with the scale fixed at 32 for all pickups.
SpriteRec pickup(int sector, int32_t x, int32_t y, int32_t floorz, int16_t tile) {
    return sprite(sector, x, y, floorz, tile, 32);
}
