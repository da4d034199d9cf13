// Doors, lifts and sliding doors operated by use or by triggers.
#include "game/effects/usesector.h"

#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/interpolation.h"
#include "game/weapons/weapons.h"
#include "geometry/heights.h"
#include "geometry/wallpoints.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

// Works doors and lifts, either for a single sector or for those sharing a tag. The sector's
// primary tag picks the kind of motion, and the present geometry tells whether to open or close,
// so no separate open flag is kept. Heights and sliding wall points are handed to the animation
// list, while swinging doors only get a speed here and are turned later by runswingdoors. Using
// something already in motion generally turns it round.
constexpr int32_t DOORVELOCITY = 6;
constexpr int32_t DOORACCELERATION = 6;
constexpr int32_t SLIDEVELOCITY = 4;

// The height a door opens to when no neighbour qualifies: where it already is, so it stays.
int32_t neighbourceiling(int sector, int32_t fallback) {
    const int n = neighbourheight(sector, sectors[sector].floorheight, 0, 0);
    return n >= 0 ? sectors[n].ceilingheight : fallback;
}

int32_t neighbourfloor(int sector, int32_t fallback) {
    const int n = neighbourheight(sector, sectors[sector].ceilingheight, HEIGHT_FLOORS, HEIGHT_NEXTBELOW);
    return n >= 0 ? sectors[n].floorheight : fallback;
}

// A door's ceiling or a lift's floor: a running move reverses between closed (against the
// opposite plane, or the middle of a split door) and open; a plane at rest starts toward
// closed, or toward open when it is already closed.
void operateplane(int32_t &plane, int32_t opposite, bool split, int32_t opened) {
    // The sum is the same whichever plane comes first, so the ceiling and floor of a split door
    // aim at one meeting height: 1000 and 3000 give 2000. The 64-bit sum cannot overflow.
    const auto middle = static_cast<int32_t>((static_cast<int64_t>(plane) + opposite) / 2);
    const int running = findanimation(&plane);
    if (running >= 0) {
        AnimationRec &entry = animations[running];
        const int32_t closed = split ? middle : opposite;
        // The running entry is redirected instead of starting a second one on the same plane; zero
        // velocity makes it pick up speed afresh in the new direction.
        entry.goal = entry.goal == closed ? opened : closed;
        entry.velocity = 0;
        return;
    }
    int32_t goal = opposite;
    // Equal planes mean closed, for split doors too, since both halves have then met. If no
    // neighbour qualified, the goal is the present height and nothing moves.
    if (plane == opposite) goal = opened;
    else if (split) goal = middle;
    if (startanimation(&plane, goal, DOORVELOCITY, DOORACCELERATION) >= 0)
        playsound("updowndr.wav", soundpitch(3968, 255), SOUNDFULLVOLUME);
}

void operateceiling(int sector, bool split) {
    SectorRec &room = sectors[sector];
    operateplane(room.ceilingheight, room.floorheight, split, neighbourceiling(sector, room.ceilingheight));
}

void operatefloor(int sector, bool split) {
    SectorRec &room = sectors[sector];
    operateplane(room.floorheight, room.ceilingheight, split, neighbourfloor(sector, room.floorheight));
}

void slide(int32_t &value, int32_t goal) { startanimation(&value, goal, SLIDEVELOCITY, 0); }

// The wall before `wall` in its sector's wall range, wrapping from the first to the last.
int wallbefore(const SectorRec &room, int wall) {
    // In a sector with firstwall 40 and wallcount 8, wall 40 gives 47. This fits sectors whose
    // walls form a single loop.
    return wall > room.firstwall ? wall - 1 : room.firstwall + room.wallcount - 1;
}

// Up to two walls of the sector that `pick` chooses, in wall order.
template <typename Pick>
int picktwowalls(const SectorRec &room, int found[2], Pick pick) {
    int count = 0;
    for (int w = room.firstwall; w < room.firstwall + room.wallcount && count < 2; w++)
        if (pick(w)) found[count++] = w;
    return count;
}

// A door whose two leaves meet on the sector's centre lines.
void operatecentredoor(int sector, int32_t cx, int32_t cy) {
    const SectorRec &room = sectors[sector];
    int leaves[2];
    const int count =
        picktwowalls(room, leaves, [&](int w) { return walls[w].x == cx || walls[w].y == cy; });
    for (int k = 0; k < count; k++) {
        const int w = leaves[k];
        WallRec &leaf = walls[w];
        WallRec &before = walls[wallbefore(room, w)];
        WallRec &after = walls[leaf.nextpoint];
        const WallRec &beyond = walls[after.nextpoint];
        // A tip on the centre means closed, so the leaf opens. It runs along the axis on which its
        // neighbours lie to one side of the tip, far enough for `after` to reach `beyond`. With
        // the tip at x 512, neighbours at 480 and `beyond` at 0, all three move by -480, to 32 and
        // 0.
        if (leaf.x == cx && leaf.y == cy) {
            if ((before.x + after.x) / 2 != leaf.x) {
                const int32_t by = beyond.x - after.x;
                slide(leaf.x, leaf.x + by);
                slide(before.x, before.x + by);
                slide(after.x, after.x + by);
            } else if ((before.y + after.y) / 2 != leaf.y) {
                const int32_t by = beyond.y - after.y;
                slide(leaf.y, leaf.y + by);
                slide(before.y, before.y + by);
                slide(after.y, after.y + by);
            }
            continue;
        }
        // Any other position, even part way, counts as open and is sent closed. The offset from
        // the tip to its neighbours keeps the leaf's shape: tip 32 and neighbours 0 give ex = -32,
        // so with cx 512 they go to 512 and 480.
        const int32_t ex = (after.x + before.x) / 2 - leaf.x;
        const int32_t ey = (after.y + before.y) / 2 - leaf.y;
        if (ex == 0 && ey == 0) continue;
        if (ex == 0) {
            slide(leaf.y, cy);
            slide(before.y, cy + ey);
            slide(after.y, cy + ey);
        } else {
            slide(leaf.x, cx);
            slide(before.x, cx + ex);
            slide(after.x, cx + ex);
        }
    }
    playsound("updowndr.wav", 3840, SOUNDFULLVOLUME);
    playsound("updowndr.wav", 4352, SOUNDFULLVOLUME);
}

// A door of two marked leaves, each two walls thick, meeting at the sector's centre.
void operateleafdoor(int sector, int32_t cx, int32_t cy) {
    const SectorRec &room = sectors[sector];
    int leaves[2];
    const int count =
        picktwowalls(room, leaves, [](int w) { return walls[w].primarytag == WALL_SLIDINGLEAF; });
    for (int k = 0; k < count; k++) {
        const int w = leaves[k];
        WallRec &leaf = walls[w];
        WallRec &before = walls[wallbefore(room, w)];
        WallRec &after = walls[leaf.nextpoint];
        WallRec &beyond = walls[after.nextpoint];
        const WallRec &farther = walls[beyond.nextpoint];
        const int32_t midx = static_cast<int32_t>((static_cast<int64_t>(leaf.x) + after.x) / 2);
        const int32_t midy = static_cast<int32_t>((static_cast<int64_t>(leaf.y) + after.y) / 2);
        // Here the front edge runs from `leaf` to `after`, and its midpoint lies on the centre
        // when the door is closed. `before` and `beyond` form the rear edge, which travels until
        // it reaches `farther`. With the front at x 512, the rear at 448 and `farther` at 0, they
        // end at 64 and 0.
        if (midx == cx && midy == cy) {
            if (before.x != leaf.x) {
                const int32_t by = farther.x - beyond.x;
                slide(leaf.x, leaf.x + by);
                slide(before.x, before.x + by);
                slide(after.x, after.x + by);
                slide(beyond.x, beyond.x + by);
            } else if (before.y != leaf.y) {
                const int32_t by = farther.y - beyond.y;
                slide(leaf.y, leaf.y + by);
                slide(before.y, before.y + by);
                slide(after.y, after.y + by);
                slide(beyond.y, beyond.y + by);
            }
            continue;
        }
        // The distance from front to rear edge gives both the axis of travel and the depth to keep
        // while closing.
        const int32_t ex = before.x - leaf.x;
        const int32_t ey = before.y - leaf.y;
        if (ex == 0 && ey == 0) continue;
        if (ex == 0) {
            slide(leaf.y, cy);
            slide(after.y, cy);
            slide(before.y, cy + ey);
            slide(beyond.y, cy + ey);
        } else {
            slide(leaf.x, cx);
            slide(after.x, cx);
            slide(before.x, cx + ex);
            slide(beyond.x, cx + ex);
        }
    }
    playsound("updowndr.wav", 4032, SOUNDFULLVOLUME);
    playsound("updowndr.wav", 4160, SOUNDFULLVOLUME);
}

void operateswingdoors(int sector) {
    for (int k = 0; k < swingdoorcount; k++) {
        SwingDoorRec &door = swingdoors[k];
        if (door.sector != sector) continue;
        // A resting door leaves the closed angle in its own direction and any other angle against
        // it; a moving one simply turns back.
        if (door.speed == 0) {
            if (door.angle == door.closedangle) {
                door.speed = door.direction;
                playsound("opendoor.wav", soundpitch(3840, 511), SOUNDFULLVOLUME);
            } else {
                door.speed = static_cast<int16_t>(-door.direction);
            }
        } else {
            door.speed = static_cast<int16_t>(-door.speed);
        }
        // Only these three points swing. runswingdoors removes the same addresses when the door
        // stops, so the two lists must match.
        for (int j = 1; j <= 3; j++) {
            registerinterpolation(&walls[door.wall[j]].x);
            registerinterpolation(&walls[door.wall[j]].y);
        }
    }
}

}  // namespace

void usesector(int sector) {
    if (sector < 0 || sector >= sectortotal) return;
    const SectorRec &room = sectors[sector];
    if (room.wallcount <= 0) return;
    // The centre is the average of the present wall points, not a stored one. Opposite leaves must
    // therefore move by equal amounts, or the centre drifts and the closed test no longer matches.
    // The wallcount check above prevents a division by zero.
    int64_t sumx = 0, sumy = 0;
    for (int w = room.firstwall; w < room.firstwall + room.wallcount; w++) {
        sumx += walls[w].x;
        sumy += walls[w].y;
    }
    const auto cx = static_cast<int32_t>(sumx / room.wallcount);
    const auto cy = static_cast<int32_t>(sumy / room.wallcount);
    switch (room.primarytag) {
        case SECTOR_DOOR: operateceiling(sector, false); break;
        case SECTOR_LIFT: operatefloor(sector, false); break;
        case SECTOR_SPLITDOOR:
            operateceiling(sector, true);
            operatefloor(sector, true);
            break;
        case SECTOR_CENTREDOOR: operatecentredoor(sector, cx, cy); break;
        case SECTOR_SWINGDOORS: operateswingdoors(sector); break;
        case SECTOR_LEAFDOOR: operateleafdoor(sector, cx, cy); break;
        default: break;
    }
}

void activatetag(int tag) {
    // Tag 0 links nothing: a train or trigger without a link must not work every door that
    // is left to the use key.
    if (tag == 0) return;
    // Several sectors may share a tag, and each is worked according to its own primary tag before
    // the turrets get the same tag.
    for (int s = 0; s < sectortotal; s++)
        if (sectors[s].secondarytag == tag) usesector(s);
    fireturrets(tag);
}
