// The effect lists built from the level's tags, the mirrors and the sprites set up for play.
#include <algorithm>
#include <cstdlib>

#include "game/actors/actors.h"
#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/effects/movers.h"
#include "game/interpolation.h"
#include "geometry/random.h"
#include "geometry/wallpoints.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tiles.h"

// Scans the loaded map once for sectors, walls and sprites with special tags or tiles and turns
// them into the fixed-size lists that the effects work from. Besides filling lists it changes the
// map itself: mirror tiles, plane flags, and the status, flags and tags of some sprites.
// Coordinates that will move are registered for interpolation as their records are built. Entries
// beyond a list's limit are passed over. setupeffects is the entry point and resets the counts
// before the scans, which run in a set order.
int16_t poolsectors[POOLLIMIT];
int32_t poolcount = 0;
int16_t warpsectors[WARPLIMIT];
int32_t warpcount = 0;
int16_t scrollsectors[SCROLLSECTORLIMIT];
int32_t scrollsectorcount = 0;
PlatformRec platforms[PLATFORMLIMIT];
int32_t platformcount = 0;
SwingDoorRec swingdoors[SWINGDOORLIMIT];
int32_t swingdoorcount = 0;
CarouselRec carousels[CAROUSELLIMIT];
int32_t carouselcount = 0;
TrainRec trains[TRAINLIMIT];
int32_t traincount = 0;
int16_t scrollwalls[SCROLLWALLLIMIT];
int32_t scrollwallcount = 0;
int16_t spinners[SPINNERLIMIT];
int32_t spinnercount = 0;
MirrorRec mirrors[MIRRORLIMIT];
int32_t mirrorcount = 0;
int16_t floormirrors[FLOORMIRRORLIMIT];
int32_t floormirrorcount = 0;

namespace {

constexpr int16_t SOLIDANDHITTABLE = SPRITE_BLOCKING | SPRITE_HITTABLE;
constexpr int32_t TRAINSTARTVELOCITY = 64;

struct BoxRec {
    int32_t minx, miny, maxx, maxy;
};

// One past the sector's final wall, so it serves as an exclusive loop bound.
int lastwall(const SectorRec &room) { return room.firstwall + room.wallcount; }

BoxRec wallbox(int sector) {
    const SectorRec &room = sectors[sector];
    // Starts inverted so that the first point sets all four sides. A sector without walls keeps
    // the inverted box, and no point is strictly inside that.
    BoxRec box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int w = room.firstwall; w < lastwall(room); w++) {
        box.minx = std::min(box.minx, walls[w].x);
        box.miny = std::min(box.miny, walls[w].y);
        box.maxx = std::max(box.maxx, walls[w].x);
        box.maxy = std::max(box.maxy, walls[w].y);
    }
    return box;
}

bool strictlyinside(const BoxRec &box, int32_t x, int32_t y) {
    // Points on the edge do not count as inside. addtrain relies on this to tell the walls within
    // a train sector from those on its outline.
    return x > box.minx && x < box.maxx && y > box.miny && y < box.maxy;
}

// The average of the sector's wall points, truncated.
void wallcentre(int sector, int32_t &x, int32_t &y) {
    const SectorRec &room = sectors[sector];
    // The sums are 64-bit because many 32-bit coordinates added together can exceed 32 bits.
    int64_t sumx = 0, sumy = 0;
    for (int w = room.firstwall; w < lastwall(room); w++) {
        sumx += walls[w].x;
        sumy += walls[w].y;
    }
    // A sector without walls divides by 1 and gives the centre 0, 0.
    const int count = room.wallcount > 0 ? room.wallcount : 1;
    x = static_cast<int32_t>(sumx / count);
    y = static_cast<int32_t>(sumy / count);
}

void registerwallpoint(int wall) {
    registerinterpolation(&walls[wall].x);
    registerinterpolation(&walls[wall].y);
}

void addplatform(int sector) {
    if (platformcount >= PLATFORMLIMIT) return;
    const SectorRec &room = sectors[sector];
    // Tested before a slot is taken, since the first wall is read below and must exist.
    if (room.wallcount <= 0) return;
    PlatformRec &platform = platforms[platformcount++];
    platform = {};
    platform.sector = static_cast<int16_t>(sector);
    const BoxRec box = wallbox(sector);
    int marker = -1;
    for (int w = room.firstwall; w < lastwall(room); w++)
        if (walls[w].primarytag == WALL_PLATFORMMARKER) marker = w;
    if (marker >= 0) {
        // The marker's place on the box gives the starting direction: on the left edge dx is -16,
        // on a corner both steps are set. A marker away from the edges, or none, leaves the
        // platform without a step. When several walls are marked, the last one counts.
        if (walls[marker].x == box.minx) platform.dx = -16;
        else if (walls[marker].x == box.maxx) platform.dx = 16;
        if (walls[marker].y == box.miny) platform.dy = -16;
        else if (walls[marker].y == box.maxy) platform.dy = 16;
    }
    const WallRec &first = walls[room.firstwall];
    // Without a surrounding sector the platform's range is its own place.
    BoxRec outer = box;
    const int outside = first.othersector;
    if (outside >= 0) {
        outer = wallbox(outside);
        const SectorRec &around = sectors[outside];
        for (int w = around.firstwall; w < lastwall(around); w++) {
            registerwallpoint(w);
            registerwallpoint(walls[w].nextpoint);
        }
    }
    // The range is for the first wall point, so its offset within the platform is added to each
    // side. With a platform from 400 to 600 inside 0 to 1000 and the first point at 400, minx is 0
    // and maxx is 1000 + (400 - 600) = 800, where the platform's far side just touches 1000.
    platform.minx = outer.minx + (first.x - box.minx);
    platform.miny = outer.miny + (first.y - box.miny);
    platform.maxx = outer.maxx + (first.x - box.maxx);
    platform.maxy = outer.maxy + (first.y - box.maxy);
    platform.basefloor = room.floorheight;
}

void addswingdoor(int sector, int wall) {
    if (swingdoorcount >= SWINGDOORLIMIT) return;
    SwingDoorRec &door = swingdoors[swingdoorcount++];
    door = {};
    // Four steps along nextpoint: if the last one is back at the starting point, the leaf is a
    // separate loop of four walls.
    const int a = walls[wall].nextpoint;
    const int b = walls[a].nextpoint;
    const int c = walls[b].nextpoint;
    const int d = walls[c].nextpoint;
    if (walls[d].x == walls[wall].x && walls[d].y == walls[wall].y) {
        // A loop of four walls of its own: the whole leaf turns about its first point.
        const int16_t leaf[5] = {static_cast<int16_t>(wall), static_cast<int16_t>(a),
                                 static_cast<int16_t>(b), static_cast<int16_t>(c),
                                 static_cast<int16_t>(d)};
        std::copy(leaf, leaf + 5, door.wall);
        door.openangle = 1536;
        door.direction = -1;
    } else {
        // Otherwise the leaf is part of a longer loop and is collected backwards from the tagged
        // wall. The pivot is then that wall's end point, which is the point stored with wall a.
        const int p1 = previouswall(wall);
        const int p2 = previouswall(p1);
        const int p3 = previouswall(p2);
        const int16_t leaf[5] = {static_cast<int16_t>(a), static_cast<int16_t>(wall),
                                 static_cast<int16_t>(p1), static_cast<int16_t>(p2),
                                 static_cast<int16_t>(p3)};
        std::copy(leaf, leaf + 5, door.wall);
        door.openangle = 512;
        door.direction = 1;
    }
    door.sector = static_cast<int16_t>(sector);
    door.pivotx = walls[door.wall[0]].x;
    door.pivoty = walls[door.wall[0]].y;
    // Home places are shifted by one against the wall array: homex[0] belongs to door.wall[1],
    // because the pivot in wall[0] needs none.
    for (int k = 0; k < 3; k++) {
        door.homex[k] = walls[door.wall[k + 1]].x;
        door.homey[k] = walls[door.wall[k + 1]].y;
    }
    door.angle = 0;
    door.speed = 0;
    door.closedangle = 0;
}

void addcarousel(int sector) {
    if (carouselcount >= CAROUSELLIMIT) return;
    const SectorRec &room = sectors[sector];
    CarouselRec &carousel = carousels[carouselcount++];
    carousel = {};
    carousel.sector = static_cast<int16_t>(sector);
    wallcentre(sector, carousel.centrex, carousel.centrey);
    // Walls past the limit still count towards the centre but are not turned: with 20 walls the
    // centre averages all 20 and the first 16 get home positions.
    carousel.wallcount = static_cast<int16_t>(std::clamp<int>(room.wallcount, 0, CAROUSELWALLLIMIT));
    for (int k = 0; k < carousel.wallcount; k++) {
        const int w = room.firstwall + k;
        carousel.homex[k] = walls[w].x;
        carousel.homey[k] = walls[w].y;
        registerwallpoint(w);
        // The next point is registered as well, because the last turned wall may lead to one
        // outside the turned range.
        registerwallpoint(walls[w].nextpoint);
    }
    carousel.angle = 0;
}

// Whether sprites of this status list have no position refresh of their own for drawing.
bool withoutpositionrefresh(int status) {
    // Status 0, 2 and 11 give true, for example, while 1 and 3 to 10 give false. addtrain
    // registers only sprites for which this is true.
    return !(status == 1 || (status >= 3 && status <= 10));
}

void addtrain(int sector) {
    if (traincount >= TRAINLIMIT) return;
    const SectorRec &room = sectors[sector];
    TrainRec &train = trains[traincount++];
    train = {};
    const BoxRec box = wallbox(sector);
    train.minx = box.minx;
    train.miny = box.miny;
    train.maxx = box.maxx;
    train.maxy = box.maxy;
    for (int w = room.firstwall; w < lastwall(room); w++) {
        if (walls[w].primarytag != WALL_TRAINSTOP) continue;
        // One tag serves two purposes: a tagged point strictly inside the box is the train's
        // starting position, and one on the box's edge is a stop.
        if (strictlyinside(box, walls[w].x, walls[w].y)) train.positionx = walls[w].x;
        else if (train.stopcount < TRAINSTOPLIMIT) train.stopx[train.stopcount++] = walls[w].x;
    }
    // Sorted before the search below, because train.stop is an index into the sorted array.
    std::sort(train.stopx, train.stopx + train.stopcount);
    train.stop = 0;
    for (int k = 1; k < train.stopcount; k++) {
        // Picks the stop nearest to the start: with stops at 0, 1000 and 3000 and a position of
        // 1800, the distances are 1800, 800 and 1200, so stop 1 is chosen. On a tie the lower stop
        // stays. The 64-bit difference cannot overflow.
        if (std::llabs(static_cast<int64_t>(train.stopx[k]) - train.positionx) <
            std::llabs(static_cast<int64_t>(train.stopx[train.stop]) - train.positionx))
            train.stop = static_cast<int16_t>(k);
    }
    train.sector[train.sectorcount++] = static_cast<int16_t>(sector);
    for (int s = 0; s < sectortotal && train.sectorcount < TRAINSECTORLIMIT; s++) {
        if (s == sector || sectors[s].wallcount <= 0) continue;
        // Only the first wall point of a sector decides whether it is carried. The train sector is
        // skipped here because it already holds entry 0, and sectors without walls have no point
        // to test.
        const WallRec &first = walls[sectors[s].firstwall];
        if (!strictlyinside(box, first.x, first.y)) continue;
        train.sector[train.sectorcount++] = static_cast<int16_t>(s);
        // Carried floors at another height keep their texture fixed to the moving walls.
        if (sectors[s].floorheight != room.floorheight) {
            sectors[s].ceilingflags |= PLANE_FIRSTWALLALIGN;
            sectors[s].floorflags |= PLANE_FIRSTWALLALIGN;
        }
    }
    train.velocity = TRAINSTARTVELOCITY;
    train.stoptimer = TRAINSTOPTIME;
    // Only x is registered, since trains slide along x, and points on the outline are left out.
    for (int w = room.firstwall; w < lastwall(room); w++)
        if (strictlyinside(box, walls[w].x, walls[w].y)) registerinterpolation(&walls[w].x);
    // Starts at 1 to pass over the train sector, whose inner walls were handled above.
    for (int k = 1; k < train.sectorcount; k++) {
        const SectorRec &carried = sectors[train.sector[k]];
        for (int w = carried.firstwall; w < lastwall(carried); w++) registerinterpolation(&walls[w].x);
        // The step count bounds the walk, so a sprite chain that runs in a circle still ends.
        int steps = 0;
        for (int i = sectorfirstsprite[train.sector[k]]; i >= 0 && i < SPRITELIMIT && steps < SPRITELIMIT;
             i = sectornextsprite[i], ++steps) {
            if (withoutpositionrefresh(sprites[i].status)) registerinterpolation(&sprites[i].x);
        }
    }
}

void buildsectorlists() {
    for (int s = 0; s < sectortotal; s++) {
        const SectorRec &room = sectors[s];
        switch (room.primarytag) {
            case SECTOR_POOL:
                if (poolcount < POOLLIMIT) poolsectors[poolcount++] = static_cast<int16_t>(s);
                break;
            case SECTOR_WARP:
                if (warpcount < WARPLIMIT) warpsectors[warpcount++] = static_cast<int16_t>(s);
                break;
            case SECTOR_SCROLLWALLS:
                if (scrollsectorcount < SCROLLSECTORLIMIT) scrollsectors[scrollsectorcount++] = static_cast<int16_t>(s);
                break;
            case SECTOR_PLATFORM: addplatform(s); break;
            case SECTOR_SWINGDOORS:
                for (int w = room.firstwall; w < lastwall(room); w++)
                    if (walls[w].primarytag == WALL_SWINGLEAF) addswingdoor(s, w);
                break;
            case SECTOR_CAROUSEL: addcarousel(s); break;
            case SECTOR_TRAIN: addtrain(s); break;
            default: break;
        }
        // Outside the switch, so a sector that is already a pool or a train can have a mirror
        // floor too.
        if (room.floortile == FLOORMIRRORTILE && floormirrorcount < FLOORMIRRORLIMIT)
            floormirrors[floormirrorcount++] = static_cast<int16_t>(s);
    }
}

void buildwalllists() {
    for (int w = 0; w < walltotal; w++) {
        WallRec &wall = walls[w];
        if (wall.primarytag == WALL_SCROLLUP && scrollwallcount < SCROLLWALLLIMIT)
            scrollwalls[scrollwallcount++] = static_cast<int16_t>(w);
        if (wall.maskedtile != MIRRORTILE || !(wall.flags & WALL_BLOCKINGPORTAL) || wall.othersector < 0) continue;
        SectorRec &behind = sectors[wall.othersector];
        // A sky floor behind the wall is how an earlier mirror marks its sector below. A second
        // mirror wall into the same sector then takes over its ceiling tile and uses no new
        // mirror.
        if (behind.floorflags & PLANE_SKY) {
            wall.maskedtile = behind.ceilingtile;
        } else if (mirrorcount < MIRRORLIMIT) {
            // The tile number must be formed before mirrorcount grows: the third mirror has index
            // 2 and draws into tile 4002.
            const auto tile = static_cast<int16_t>(MIRRORFIRSTTILE + mirrorcount);
            behind.ceilingtile = tile;
            behind.floortile = tile;
            behind.floorflags |= PLANE_SKY;
            wall.maskedtile = tile;
            mirrors[mirrorcount++] = {static_cast<int16_t>(w), wall.othersector};
        }
    }
    // Done in a second pass because it gives these walls the mirror tile. During the scan above,
    // blocking portals among them could then be taken for new mirrors.
    for (int m = 0; m < mirrorcount; m++) {
        const SectorRec &room = sectors[mirrors[m].sector];
        for (int w = room.firstwall; w < lastwall(room); w++) {
            walls[w].tile = MIRRORTILE;
            walls[w].maskedtile = MIRRORTILE;
        }
    }
}

// A tile number out of range counts as size 0, so the table is not read outside its bounds.
int32_t tilesize(const int16_t *sizes, int tile) { return tile >= 0 && tile < TILELIMIT ? sizes[tile] : 0; }

void setupsprites() {
    // Walks the sprite array rather than the status lists, so moving a sprite to another status
    // does not disturb the loop.
    for (int i = 0; i < SPRITELIMIT; i++) {
        SpriteRec &s = sprites[i];
        if (s.status < 0 || s.status >= STATUSLIMIT) continue;
        // Must come before the tile cases, which overwrite primarytag for monsters, pods and
        // creatures.
        if (s.primarytag == SPRITE_SPINTAG && spinnercount < SPINNERLIMIT) spinners[spinnercount++] = static_cast<int16_t>(i);
        if (s.tile == MONSTERTILE) {
            // A monster stands centred on its position: raised by half its height.
            if (!(s.flags & SPRITE_CENTRED)) {
                // Smaller z is higher up. A tile height of 64 with scaley 64 raises the sprite by
                // 8192; the flag set next keeps it from being raised again by a second setup.
                s.z -= 2 * tilesize(tileheight, MONSTERTILE) * s.scaley;
                s.flags |= SPRITE_CENTRED;
            }
            s.gameword = s.angle;
            // A tile width of 64 with scalex 64 gives a radius of 4096 >> 7 = 32.
            s.clipradius = static_cast<uint8_t>((s.scalex * tilesize(tilewidth, MONSTERTILE)) >> 7);
            // A monster already in STATUS_MONSTER keeps that status; the others start as sleepers.
            if (s.status != STATUS_MONSTER) movespritetostatus(i, STATUS_SLEEPER);
            s.flags |= SOLIDANDHITTABLE;
            // The map's tag is replaced by a value that grows with the sprite's scale: 64 by 64
            // gives 128, and 32 by 32 gives 32.
            s.primarytag = static_cast<int16_t>((s.scalex * s.scaley) >> 5);
        } else if (s.tile == PODTILE) {
            s.flags |= SOLIDANDHITTABLE;
            s.primarytag = PODHEALTH;
            movespritetostatus(i, 0);
        } else if (s.tile == CREATURETILE) {
            s.flags |= SOLIDANDHITTABLE;
            s.primarytag = PODHEALTH;
            movespritetostatus(i, STATUS_CREATURE);
        }
    }
}

}  // namespace

void setupeffects() {
    poolcount = warpcount = scrollsectorcount = platformcount = swingdoorcount = 0;
    carouselcount = traincount = scrollwallcount = spinnercount = 0;
    mirrorcount = floormirrorcount = 0;
    // Setting the count to zero is enough to stop the animations, since lookups and steps look
    // only at entries below it.
    animationcount = 0;
    // Sectors come before walls because buildwalllists replaces the floor tile of sectors behind
    // mirrors, and a mirror floor there would no longer be recognised.
    buildsectorlists();
    buildwalllists();
    setupsprites();
}

// With base -100 and mask 255 the pitch lies between -100 and 155. A call may not be skipped when
// no sound is heard, since later random numbers would then differ.
int32_t soundpitch(int32_t base, int32_t mask) { return base + (nextrandom() & mask); }
