// Platforms, swinging doors, carousels and trains.
#include "game/effects/movers.h"

#include <cstdlib>

#include "game/effects/effects.h"
#include "game/interpolation.h"
#include "game/loop.h"
#include "game/net/prediction.h"
#include "game/effects/usesector.h"
#include "geometry/angles.h"
#include "geometry/cliplines.h"
#include "geometry/spriteposition.h"
#include "geometry/wallpoints.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"
#include "world/tables.h"

namespace {

// Moves map geometry one tick at a time and takes players along. Platforms and trains shift wall
// points, then the players they carry, and pass the same offset to carryprediction for the local
// player. Doors and carousels instead turn stored home points by the current angle, so rounding
// errors do not build up from tick to tick. A swinging door moves while its speed is nonzero: it
// sweeps, backs away from players and drops its interpolation entries once stopped. A train moves
// first and steers afterwards, so each move uses the velocity chosen earlier.
void placeplayersprite(const PlayerRec &player) {
    if (player.sprite < 0) return;
    setspriteposition(player.sprite, player.x, player.y, player.z + PLAYEREYEHEIGHT);
    sprites[player.sprite].angle = player.angle;
}

// Home point k belongs to wall[k + 1], so points 1 to 3 swing, while wall[0] and wall[4] are read
// by doortouches but not placed here.
void placedoor(const SwingDoorRec &door) {
    for (int k = 0; k < 3; k++) {
        int32_t x, y;
        rotatearound(door.pivotx, door.pivoty, door.homex[k], door.homey[k], door.angle, x, y);
        dragwallpoint(door.wall[k + 1], x, y);
    }
}

bool sharesawall(int sector, int other) {
    const SectorRec &room = sectors[sector];
    for (int w = room.firstwall; w < room.firstwall + room.wallcount; w++)
        if (walls[w].othersector == other) return true;
    return false;
}

// Whether a leaf wall of the moving door is within the player's clearance square. An opening
// door sweeps with walls 4..1, a closing one with walls 3..0.
bool doortouches(const SwingDoorRec &door, const PlayerRec &player) {
    const int highest = door.speed > 0 ? 4 : 3;
    for (int k = highest; k > highest - 4; k--) {
        const WallRec &wall = walls[door.wall[k]];
        const WallRec &next = walls[wall.nextpoint];
        if (boxtouchesline(player.x, player.y, wall.x, wall.y, next.x, next.y, DOORCLEARANCE) != 0) return true;
    }
    return false;
}

// Stops the door when it has reached either end; true when it stopped.
bool stopatend(SwingDoorRec &door) {
    // Both ends are tested for equality, so the angle must land on them exactly; callers therefore
    // test after each single step.
    if (door.angle == door.closedangle) {
        playsound("closdoor.wav", soundpitch(3840, 511), SOUNDFULLVOLUME);
        door.speed = 0;
        return true;
    }
    if (door.angle == door.openangle) {
        door.speed = 0;
        return true;
    }
    return false;
}

// A door never passes through a player: it turns back at once, and keeps stepping back
// while it still touches him.
void keepplayerclear(SwingDoorRec &door, const PlayerRec &player, int16_t startangle) {
    // Attempt 0 reverses the speed and returns to the angle the tick began with; later attempts go
    // on one step at a time in the new direction. Reversing also changes which four walls
    // doortouches checks. Reaching an end stops the loop even if the player still touches the
    // door.
    for (int attempt = 0; attempt < 256; attempt++) {
        if (!doortouches(door, player)) return;
        if (attempt == 0) {
            door.speed = static_cast<int16_t>(-door.speed);
            door.angle = startangle;
        } else {
            door.angle = static_cast<int16_t>((door.angle + door.speed) & 2047);
        }
        placedoor(door);
        if (stopatend(door)) return;
    }
}

void movetrain(TrainRec &train, const int16_t order[MAXPLAYERS], int count) {
    const int32_t v = train.velocity;
    const SectorRec &room = sectors[train.sector[0]];
    // In sector 0 only wall points strictly inside the box move; the carried sectors below move
    // whole.
    for (int w = room.firstwall; w < room.firstwall + room.wallcount; w++) {
        WallRec &wall = walls[w];
        if (wall.x > train.minx && wall.x < train.maxx && wall.y > train.miny && wall.y < train.maxy) wall.x += v;
    }
    for (int k = 1; k < train.sectorcount; k++) {
        const int s = train.sector[k];
        const SectorRec &carried = sectors[s];
        for (int w = carried.firstwall; w < carried.firstwall + carried.wallcount; w++) walls[w].x += v;
        int steps = 0;
        for (int i = sectorfirstsprite[s]; i >= 0 && i < SPRITELIMIT && steps < SPRITELIMIT;
             i = sectornextsprite[i], ++steps) {
            sprites[i].x += v;
            notespritemoved(i);
        }
    }
    for (int k = 0; k < count; k++) {
        PlayerRec &player = players[order[k]];
        // A rider must be inside the box, outside sector 0 and on a floor of another height than
        // sector 0's. The sprite is placed from the player's own x, so the sprite loop above does
        // not shift it twice.
        if (!(player.x > train.minx && player.x < train.maxx && player.y > train.miny && player.y < train.maxy)) continue;
        if (player.sector < 0 || player.sector == train.sector[0]) continue;
        if (sectors[player.sector].floorheight == room.floorheight) continue;
        player.x += v;
        placeplayersprite(player);
        if (order[k] == localplayer) carryprediction(v, 0);
    }
    train.positionx += v;
}

void steertrain(TrainRec &train) {
    if (train.stopcount <= 0) return;
    const int32_t old = train.velocity;
    int32_t v = old;
    const int32_t d = train.stopx[train.stop] - train.positionx;
    if (d > 0) {
        // Within 4096 units the speed is a sixteenth of the distance plus one: d = 160 gives 11
        // and d = -160 gives -11. Farther away it changes by one per tick, up to 256 either way.
        if (d <= 4096) v = (d >> 4) + 1;
        else if (v < 256) v++;
    } else if (d < 0) {
        if (d > -4097) v = (d >> 4) - 1;
        else if (v > -256) v--;
    }
    // A change of sign is cut to one unit in the old direction, because the sign records which way
    // the train runs through its stops and is read below.
    if (old < 0 && v > 0) v = -1;
    if (old > 0 && v < 0) v = 1;
    train.velocity = v;
    // A departing train is slow too, so arrival also needs a nearby stop. At speed 2 or less
    // runtrains no longer moves the train, so it may rest a little short, for example at d = 29,
    // where v is 2.
    if (!(std::abs(v) < 3 && std::abs(d) < 2048)) return;
    // The doors open on arrival and close again before the train leaves.
    if (train.stoptimer == TRAINSTOPTIME || (train.stoptimer > 119 && train.stoptimer - TICKSPERMOVE < 120))
        activatetag(sectors[train.sector[0]].secondarytag);
    train.stoptimer -= TICKSPERMOVE;
    if (train.stoptimer >= 0) return;
    train.stoptimer = TRAINSTOPTIME;
    if (train.stopcount < 2) return;
    // Stops are served back and forth: with three of them the order is 0, 1, 2, 1, 0. At either
    // end the velocity becomes one unit the other way, which sets the new direction.
    if (v < 0) {
        if (--train.stop < 0) {
            train.stop = 1;
            train.velocity = 1;
        }
    } else if (++train.stop >= train.stopcount) {
        train.stop = static_cast<int16_t>(train.stopcount - 2);
        train.velocity = -1;
    }
}

}  // namespace

void runplatforms(const int16_t order[MAXPLAYERS], int count) {
    for (int k = 0; k < platformcount; k++) {
        PlatformRec &platform = platforms[k];
        SectorRec &room = sectors[platform.sector];
        const WallRec &first = walls[room.firstwall];
        // The bounds are tested on the sector's first wall point alone. With minx 990, dx -16 and
        // the point at 1000, the next place would be 984, so dx becomes 16 and the point goes to
        // 1016.
        if (first.x + platform.dx < platform.minx) platform.dx = 16;
        if (first.y + platform.dy < platform.miny) platform.dy = 16;
        if (first.x + platform.dx > platform.maxx) platform.dx = -16;
        if (first.y + platform.dy > platform.maxy) platform.dy = -16;
        for (int w = room.firstwall; w < room.firstwall + room.wallcount; w++)
            dragwallpoint(w, walls[w].x + platform.dx, walls[w].y + platform.dy);
        // The table index runs from 0 to 2032 in steps of 16, so the floor's motion repeats every
        // 128 clock units.
        room.floorheight = platform.basefloor + (sinetable[16 * (gameclock & 127)] >> 3);
        for (int j = 0; j < count; j++) {
            PlayerRec &player = players[order[j]];
            if (player.sector != platform.sector) continue;
            player.x += platform.dx;
            player.y += platform.dy;
            placeplayersprite(player);
            if (order[j] == localplayer) carryprediction(platform.dx, platform.dy);
        }
    }
}

void runswingdoors(const int16_t order[MAXPLAYERS], int count) {
    for (int k = 0; k < swingdoorcount; k++) {
        SwingDoorRec &door = swingdoors[k];
        if (door.speed == 0) continue;
        const int16_t startangle = door.angle;
        for (int step = 0; step < SWINGSTEPS; step++) {
            door.angle = static_cast<int16_t>((door.angle + door.speed) & 2047);
            // Once the door has stopped, the remaining steps add zero; the speed test keeps the
            // closing sound from playing again on each of them.
            if (door.speed != 0) stopatend(door);
        }
        placedoor(door);
        if (door.speed != 0) {
            for (int j = 0; j < count && door.speed != 0; j++) {
                const PlayerRec &player = players[order[j]];
                if (player.sector < 0) continue;
                if (player.sector != door.sector && !sharesawall(door.sector, player.sector)) continue;
                keepplayerclear(door, player, startangle);
            }
        }
        if (door.speed == 0) {
            for (int j = 1; j <= 3; j++) {
                removeinterpolation(&walls[door.wall[j]].x);
                removeinterpolation(&walls[door.wall[j]].y);
            }
        }
    }
}

void runcarousels() {
    for (int k = 0; k < carouselcount; k++) {
        CarouselRec &carousel = carousels[k];
        carousel.angle = static_cast<int16_t>((carousel.angle - 12) & 2047);
        const int first = sectors[carousel.sector].firstwall;
        for (int j = 0; j < carousel.wallcount; j++) {
            int32_t x, y;
            rotatearound(carousel.centrex, carousel.centrey, carousel.homex[j], carousel.homey[j], carousel.angle, x, y);
            dragwallpoint(first + j, x, y);
        }
    }
}

void runtrains(const int16_t order[MAXPLAYERS], int count) {
    for (int k = 0; k < traincount; k++) {
        TrainRec &train = trains[k];
        if (std::abs(train.velocity) > 2) movetrain(train, order, count);
        steertrain(train);
    }
}
