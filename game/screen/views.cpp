// The 3D views of a frame: the camera between ticks, split screens, the single view with its
// roll, mirrors, sky and chase camera, and the sprite copies placed between ticks.
#include <algorithm>

#include "game/effects/effects.h"
#include "game/player/input.h"
#include "game/interpolation.h"
#include "game/net/prediction.h"
#include "game/loop.h"
#include "game/screen/screen.h"
#include "game/screen/parts.h"
#include "geometry/angles.h"
#include "geometry/fixedpoint.h"
#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "geometry/traceshot.h"
#include "render/classic/camera.h"
#include "render/classic/masked.h"
#include "render/classic/mirror.h"
#include "render/classic/rotatetile.h"
#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "render/classic/sky.h"
#include "render/classic/tiletarget.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "sound/config.h"
#include "system/frame.h"
#include "system/timer.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

// Works out a camera between the last two ticks and draws the world from it, as one view or as a
// grid of split views. A scene is gathered by drawscene, its sprite copies are moved between
// ticks, and drawmasked then draws them. The single view does its reflections before the main
// scene, and in render mode 0 may draw into a tile that is then turned onto the screen. Shade
// distances, lookup tables, sprite flags, view aspect and view window are shared with the
// renderer, so a pass that changes them puts them back afterwards.
constexpr int16_t HIDDENSPRITE = static_cast<int16_t>(SPRITE_INVISIBLE);
constexpr int32_t ROLLTILESIDE = 320;   // the roll target is 320 x 320 pixels
constexpr int MIRRORTILECOUNT = 64;     // mirror tiles 4000 .. 4063
constexpr int FLOORMIRRORLOOKUP = 18;   // the blue fog lookup tints the floor mirror
constexpr int MIRRORLOOKUP = 17;        // the grey fog lookup darkens wall mirrors

// A full turn is 2048 units and a quarter turn 512. The mask also wraps negative angles, so
// callers need not.
int32_t sine(int32_t angle) { return sinetable[angle & 2047]; }
int32_t cosine(int32_t angle) { return sinetable[(angle + 512) & 2047]; }

// fraction is 16.16. The shift rounds down, also for negative steps: halfway from 0 to -1 gives
// -1, where spritebetween, which divides, gives 0.
int32_t between(int32_t previous, int32_t current, int32_t fraction) {
    return previous + static_cast<int32_t>((int64_t{current} - previous) * fraction >> 16);
}

// Gives -1024..1023, the shorter way round. From 2000 to 100 it is 148, not -1900; an exact half
// turn comes out as -1024.
int16_t angledifference(int32_t from, int32_t to) { return static_cast<int16_t>(((to - from + 1024) & 2047) - 1024); }

// The angle the fraction of the way from previous to current, turning the shorter way round.
int16_t anglebetween(int32_t previous, int32_t current, int32_t fraction) {
    // Halfway from 2000 to 100 is 2000 + 74 = 2074, which the mask wraps to 26.
    return static_cast<int16_t>((previous + ((int64_t{angledifference(previous, current)} * fraction) >> 16)) & 2047);
}

bool tiledrawn(int32_t tile) { return (tilesdrawn[tile >> 3] & (1 << (tile & 7))) != 0; }
void forgetdrawn(int32_t tile) { tilesdrawn[tile >> 3] &= static_cast<uint8_t>(~(1 << (tile & 7))); }

// The player's own sprite is left out of his view: hidden while the scene is gathered.
struct HiddenSprite {
    // Stays -1 when this object hid nothing, so the destructor then changes nothing.
    int32_t sprite = -1;
    explicit HiddenSprite(int p, bool hide) {
        const int32_t s = players[p].sprite;
        // A sprite that is already hidden is not taken over; otherwise the destructor would make
        // it visible.
        if (hide && s >= 0 && s < SPRITELIMIT && (sprites[s].flags & HIDDENSPRITE) == 0) {
            sprite = s;
            sprites[s].flags |= HIDDENSPRITE;
        }
    }
    ~HiddenSprite() {
        if (sprite >= 0) sprites[sprite].flags &= static_cast<int16_t>(~HIDDENSPRITE);
    }
};

void drawscenefrom(int p, const CameraRec& camera, int32_t fraction, bool hideown) {
    {
        // The inner braces end the hiding as soon as drawscene has gathered its copies, so the
        // real sprite's flag is back before anything else runs.
        HiddenSprite hidden(p, hideown);
        drawscene(camera.x, camera.y, camera.z, camera.angle, camera.horizon, camera.sector);
    }
    // Has to come between drawscene, which fills scenesprites, and drawmasked, which draws them
    // from the positions set here.
    interpolatescenesprites(camera, fraction);
    drawmasked();
}

// The nearest floor-mirror sector by |dx| + |dy| to its first wall point; of equal distances
// the later entry wins.
int32_t nearestfloormirror(const CameraRec& camera) {
    int32_t best = -1;
    int64_t bestdistance = INT64_MAX;
    // The count may be above the array's limit, hence the minimum. Counting down with a strict
    // comparison is what lets the later entry win a tie.
    for (int32_t i = std::min(floormirrorcount, FLOORMIRRORLIMIT) - 1; i >= 0; i--) {
        const int32_t sector = floormirrors[i];
        if (sector < 0 || sector >= sectortotal) continue;
        const WallRec& wall = walls[sectors[sector].firstwall];
        const int64_t distance = std::abs(int64_t{wall.x} - camera.x) + std::abs(int64_t{wall.y} - camera.y);
        if (distance < bestdistance) {
            bestdistance = distance;
            best = sector;
        }
    }
    return best;
}

// Turns the view upside down and tints it, rippling with the clock.
void flipfloormirror(const CameraRec& camera) {
    const uint8_t* tint = lookuptables[FLOORMIRRORLOOKUP] != nullptr ? lookuptables[FLOORMIRRORLOOKUP] : lookuptables[0];
    if (tint == nullptr) return;
    lockframe();
    if (framebase == nullptr) {
        unlockframe();
        return;
    }
    // Horizon 100 is the middle row of the view. At 120, in a window 320 pixels wide, the horizon
    // lies 19 rows lower.
    const int32_t horizonrow = (viewtop + viewbottom) / 2 + ((camera.horizon - 100) * (viewright - viewleft)) / 320;
    auto darkness = [&](int32_t row) {
        // One shade step for every 4 rows from the horizon, up to step 31 or the last one there
        // is; each step is a 256-byte table. A row 40 away uses step 10, offset 2560.
        return std::min(std::abs(row - horizonrow) >> 2, std::min<int32_t>(31, shadecount - 1)) * 256;
    };
    // Rows are exchanged in pairs from the outside in, so the middle row of an odd height stays as
    // it is.
    for (int32_t t = viewtop, b = viewbottom; t < b; t++, b--) {
        // The sideways shift adds two waves, one repeating every 32 rows and one every 16, which
        // run in opposite directions as tickcount rises.
        const int32_t o = (sine(((tickcount + b) & 31) * 64) + sine(((b - tickcount) & 15) * 128)) >> 14;
        uint8_t* top = framebase + rowoffsets[t];
        uint8_t* bottom = framebase + rowoffsets[b];
        const uint8_t* toptint = tint + darkness(t);
        const uint8_t* bottomtint = tint + darkness(b);
        // The columns whose partner x + o lies inside the window need no clamp; those at either
        // end share the edge column and keep their order.
        auto exchange = [&](int32_t x, int32_t xo) {
            // Both pixels are read before either is written; otherwise one of them would be lost
            // in the exchange.
            const uint8_t upper = top[x], lower = bottom[xo];
            top[x] = toptint[lower];
            bottom[xo] = bottomtint[upper];
        };
        // With o = 3 the last three columns have no partner of their own and share viewright; with
        // o = -2 the first two share viewleft.
        const int32_t first = std::max(viewleft, viewleft - o), last = std::min(viewright, viewright - o);
        int32_t x = viewleft;
        for (; x < first && x <= viewright; x++) exchange(x, std::clamp(x + o, viewleft, viewright));
        uint8_t* upperpixel = top + x;
        uint8_t* lowerpixel = bottom + o + x;
        for (uint8_t* const end = top + last + 1; upperpixel < end; upperpixel++, lowerpixel++) {
            const uint8_t upper = *upperpixel, lower = *lowerpixel;
            *upperpixel = toptint[lower];
            *lowerpixel = bottomtint[upper];
        }
        // When the shift is wider than the window the middle loop does nothing, and x must not
        // step back, or columns would be exchanged twice.
        if (last + 1 > x) x = last + 1;
        for (; x <= viewright; x++) exchange(x, std::clamp(x + o, viewleft, viewright));
    }
    unlockframe();
}

// Mirror n has its own tile, MIRRORFIRSTTILE + n, whose drawn bit tells whether the mirror was in
// sight. drawscene is called here without HiddenSprite, so the player's own sprite is not left out
// of his reflection.
void drawwallmirrors(int p, const CameraRec& camera, int32_t fraction) {
    for (int32_t n = MIRRORTILECOUNT - 1; n >= 0; n--) {
        if (!tiledrawn(MIRRORFIRSTTILE + n)) continue;
        // Cleared before the range check, so that a bit without a mirror record does not linger.
        forgetdrawn(MIRRORFIRSTTILE + n);
        if (n >= mirrorcount || n >= MIRRORLIMIT) continue;
        int32_t mx = camera.x, my = camera.y;
        int16_t ma = camera.angle;
        setupmirrorview(camera.x, camera.y, camera.z, camera.angle, camera.horizon, mirrors[n].wall,
                        mirrors[n].sector, mx, my, ma);
        const int32_t savedshade = shadedistance, savedsky = skyshadedistance;
        shadedistance *= 2;
        skyshadedistance *= 2;
        std::swap(lookuptables[0], lookuptables[MIRRORLOOKUP]);
        // Without a fog table the first swap leaves entry 0 null, so it is undone at once. Entry
        // MIRRORLOOKUP is then null again, which is how the test after drawmasked knows that there
        // is nothing to swap back.
        if (lookuptables[0] == nullptr) std::swap(lookuptables[0], lookuptables[MIRRORLOOKUP]);
        drawscene(mx, my, camera.z, ma, camera.horizon, static_cast<int16_t>(SECTORLIMIT + mirrors[n].sector));
        for (int32_t i = 0; i < scenespritecount; i++) {
            // Only the copies of kind 0 are flagged; the sprites themselves keep their flags.
            if ((scenesprites[i].flags & SPRITE_KINDMASK) == 0) scenesprites[i].flags |= SPRITE_MIRRORX;
        }
        // interpolatescenesprites measures nearness from the camera it is given, so it needs the
        // reflected position.
        CameraRec mirrored = camera;
        mirrored.x = mx;
        mirrored.y = my;
        mirrored.angle = ma;
        interpolatescenesprites(mirrored, fraction);
        drawmasked();
        if (lookuptables[MIRRORLOOKUP] != nullptr) std::swap(lookuptables[0], lookuptables[MIRRORLOOKUP]);
        shadedistance = savedshade;
        skyshadedistance = savedsky;
        finishmirrorview();
    }
}

}  // namespace

// Rounds toward zero, unlike between, so equal steps either way come out the same size.
int32_t spritebetween(int32_t previous, int32_t current, int32_t fraction) {
    return previous + static_cast<int32_t>((int64_t{current} - previous) * fraction / 65536);
}

// The local player's camera on a slave: his predicted place, between the last two predictions.
CameraRec predictedcamera(int32_t fraction) {
    const PredictedPlaceRec& previous = prediction.previous;
    CameraRec camera{};
    camera.x = between(previous.x, prediction.x, fraction);
    camera.y = between(previous.y, prediction.y, fraction);
    camera.z = between(previous.z, prediction.z, fraction);
    camera.angle = anglebetween(previous.angle, prediction.angle, fraction);
    camera.horizon = between(previous.horizon, prediction.horizon, fraction);
    // The prediction supplies position and view only; the map zoom comes from the player's record.
    camera.mapzoom = between(players[localplayer].previousmapzoom, players[localplayer].mapzoom, fraction);
    camera.sector = prediction.sector;
    return camera;
}

CameraRec interpolatedcamera(int p, int32_t fraction) {
    if (p == localplayer && predictionactive()) return predictedcamera(fraction);
    const PlayerRec& player = players[p];
    CameraRec camera{};
    camera.x = between(player.previousx, player.x, fraction);
    camera.y = between(player.previousy, player.y, fraction);
    camera.z = between(player.previousz, player.z, fraction);
    camera.angle = anglebetween(player.previousangle, player.angle, fraction);
    camera.horizon = between(player.previoushorizon, player.horizon, fraction);
    camera.mapzoom = between(player.previousmapzoom, player.mapzoom, fraction);
    // A sector cannot be blended, so this is the current tick's, while the blended position may
    // still lie in the one just left.
    camera.sector = player.sector;
    return camera;
}

// Changes only the scene's copies, so neither the moved positions nor the added shade build up in
// sprites[] from frame to frame.
void interpolatescenesprites(const CameraRec& camera, int32_t fraction) {
    for (int32_t i = 0; i < scenespritecount; i++) {
        SpriteRec& copy = scenesprites[i];
        const int32_t number = copy.ownerid;
        if (number >= 0 && number < SPRITELIMIT) {
            const int32_t mask = refreshmask(copy.status);
            // A mask of -1 leaves the copy where it is, and 0 blends over a single tick.
            if (mask != -1) {
                int32_t f = fraction;
                if (mask != 0) {
                    // Other masks spread the move over mask + 1 ticks, staggered by sprite number.
                    // With mask 3, two ticks gone and fraction 32768, f is 32768 + 8192 = 40960,
                    // or 2.5 of 4 ticks.
                    f = static_cast<int32_t>(((worldticks - number) & mask) * int64_t{65536} / (mask + 1) +
                                             fraction / (mask + 1));
                }
                const SpritePositionRec& previous = spriteprevious[number];
                const SpriteRec& current = sprites[number];
                copy.x = spritebetween(previous.x, current.x, f);
                copy.y = spritebetween(previous.y, current.y, f);
                copy.z = spritebetween(previous.z, current.z, f);
            }
        }
        const int16_t tile = copy.tile;
        // These tiles turn solid when the camera is within 256 units on both axes; height is not
        // looked at. The test follows the move above, so it uses the position that is drawn.
        if ((tile == 3 || tile == 4 || tile == 5 || tile == 7) && std::abs(copy.x - camera.x) < 256 &&
            std::abs(copy.y - camera.y) < 256) {
            copy.flags &= static_cast<int16_t>(~SPRITE_TRANSLUCENT);
        }
        if (copy.sector >= 0 && copy.sector < sectortotal) {
            const SectorRec& sector = sectors[copy.sector];
            const int32_t shade = copy.shade + 6 +
                                  ((sector.ceilingflags & PLANE_SKY) != 0 ? sector.ceilingshade : sector.floorshade);
            // The sum can leave the int8_t range: 120 + 6 + 10 = 136 would wrap to -120, so it is
            // held at 127.
            copy.shade = static_cast<int8_t>(std::clamp(shade, -128, 127));
        }
    }
}

// Tries the given sector first, then its neighbours and last the whole map, so a good guess is
// cheap. The height test tells apart sectors that lie over one another; z grows downward, which is
// why the ceiling is the lower bound. Returns -1 when no sector holds the point.
int16_t refindsector(int32_t x, int32_t y, int32_t z, int16_t sector) {
    auto holds = [&](int32_t s) {
        if (pointinsector(x, y, s) <= 0) return false;
        int32_t ceiling = 0, floor = 0;
        sectorheightsat(s, x, y, ceiling, floor);
        return z >= ceiling && z <= floor;
    };
    if (sector >= 0 && sector < sectortotal) {
        if (holds(sector)) return sector;
        const SectorRec& rec = sectors[sector];
        for (int32_t w = rec.firstwall; w < rec.firstwall + rec.wallcount && w < walltotal; w++) {
            const int32_t other = walls[w].othersector;
            if (other >= 0 && other < sectortotal && holds(other)) return static_cast<int16_t>(other);
        }
    }
    for (int32_t s = sectortotal - 1; s >= 0; s--) {
        if (holds(s)) return static_cast<int16_t>(s);
    }
    return -1;
}

// Moves the camera back along a vector of which chasedistance is the 16.16 part in use, and
// shortens that distance when something is in the way.
void chasecamera(int p, CameraRec& camera) {
    const int32_t own = players[p].sprite;
    int16_t savedflags = 0;
    if (own >= 0 && own < SPRITELIMIT) {
        savedflags = sprites[own].flags;
        // The trace starts at the player's own position and would otherwise hit his sprite. The
        // flags are restored at the end, so no return may be added in between.
        sprites[own].flags &= static_cast<int16_t>(~(SPRITE_BLOCKING | SPRITE_HITTABLE));
    }
    // Adding 1024, half a turn, points the vector backwards.
    const int32_t nx = cosine(camera.angle + 1024) >> 4, ny = sine(camera.angle + 1024) >> 4;
    // Looking up (horizon above 100) makes nz positive, which lowers the camera behind the player.
    const int32_t nz = (camera.horizon - 100) * 128;
    // The trace needs the sector that really holds the point, and a blended camera may have the
    // neighbour's number.
    camera.sector = refindsector(camera.x, camera.y, camera.z, camera.sector);
    ShotHitRec hit{};
    if (camera.sector >= 0 &&
        traceshot(camera.x, camera.y, camera.z, camera.sector, nx, ny, nz, hit, SHOTCLIPMASK) == 0) {
        int32_t hx = hit.hitx, hy = hit.hity;
        // Only a hit nearer than the full length of the vector matters.
        if (std::abs(int64_t{hx} - camera.x) + std::abs(int64_t{hy} - camera.y) < std::abs(nx) + std::abs(ny)) {
            camera.sector = hit.hitsector;
            // Distances are measured along the longer axis, which keeps the division below away
            // from a zero or tiny component.
            const bool alongx = std::abs(ny) < std::abs(nx);
            if (hit.hitwall >= 0 && hit.hitwall < walltotal) {
                const WallRec& wall = walls[hit.hitwall];
                const WallRec& next = walls[wall.nextpoint];
                const int32_t w = vectorangle(next.x - wall.x, next.y - wall.y);
                // Grows with how squarely the line meets the wall and is 0 when they run parallel.
                // The hit point is moved in proportion, so that the camera does not end up in the
                // wall.
                const int32_t c = nx * sine(w) - ny * cosine(w);
                if (alongx) {
                    hx -= mulscale28(nx, c);
                } else {
                    hy -= mulscale28(ny, c);
                }
            } else if (hit.hitsprite < 0) {
                // Neither wall nor sprite was hit, so it is a floor or ceiling, and the point
                // moves back by 1/32 of the vector.
                if (alongx) {
                    hx -= nx >> 5;
                } else {
                    hy -= ny >> 5;
                }
            }
            // The part of the vector that is free: with nx = -1024 and a hit 512 units back, t is
            // 32768.
            const int32_t t = alongx ? (nx != 0 ? divscale16(hx - camera.x, nx) : 0)
                                     : (ny != 0 ? divscale16(hy - camera.y, ny) : 0);
            // The shorter distance is kept, so once the way is free advancechaseview lets the
            // camera out gradually from here instead of jumping.
            if (t < chasedistance) chasedistance = t < 0 ? 0 : t;
        }
    }
    camera.x += mulscale16(nx, chasedistance);
    camera.y += mulscale16(ny, chasedistance);
    camera.z += mulscale16(nz, chasedistance);
    camera.sector = refindsector(camera.x, camera.y, camera.z, camera.sector);
    if (own >= 0 && own < SPRITELIMIT) sprites[own].flags = savedflags;
}

void drawsingleview(int p, CameraRec& camera, int32_t fraction) {
    const int32_t h = halfresolution ? 1 : 0;
    const int32_t roll = p == localplayer ? (localroll & 2047) : 0;
    const int32_t q0 = roll & 511;
    // Folds the roll into 0..256, the angle to the nearest quarter turn: roll 400 gives 112. The
    // scale needed for a turned picture depends only on this.
    const int32_t q = q0 > 256 ? 512 - q0 : q0;
    const int32_t savedrange = viewrange, savedaspect = viewaspect;
    bool intotile = false;
    if (getrendermode() == 0 && (roll != 0 || h == 1)) {
        if (tilepixels[ROLLTILE] == nullptr) createtile(ROLLTILE, ROLLTILESIDE, ROLLTILESIDE);
        if (tilepixels[ROLLTILE] != nullptr) {
            tilewidth[ROLLTILE] = tileheight[ROLLTILE] = ROLLTILESIDE;
            tilelock[ROLLTILE] = 255;
            const int32_t depth = tiletargetdepth;
            // Level or upside down, a 320 x 200 picture is enough; other angles need the full
            // square to reach the corners.
            if (roll == 0 || roll == 1024) {
                beginrendertotile(ROLLTILE, 200 >> h, 320 >> h);
            } else {
                beginrendertotile(ROLLTILE, 320 >> h, 320 >> h);
            }
            // The target depth rises only if the tile was accepted. intotile then decides whether
            // endrendertotile and the final turn are done.
            intotile = tiletargetdepth > depth;
            // At a quarter turn only the middle 200 of 320 columns are seen. A top of 1 over a
            // bottom of 0 marks the 60 at each side as closed, so nothing is drawn there.
            if (intotile && (roll & 1023) == 512) {
                for (int32_t x = 0; x < (60 >> h); x++) {
                    screencliptop[x] = 1;
                    screenclipbottom[x] = 0;
                    screencliptop[(260 >> h) + x] = 1;
                    screenclipbottom[(260 >> h) + x] = 0;
                }
            }
            // The same sum sets the zoom at the end, so the wider view drawn here is enlarged to
            // match when it is turned. 5 to 8 is the ratio of 200 to 320.
            if (intotile) setviewaspect((sine(q) * 5 + cosine(q) * 8) >> 1, viewaspect);
        }
    } else if (getrendermode() != 0) {
        const int32_t previous = previouslocalroll & 2047;
        setviewroll(previous + ((int64_t{angledifference(previous, roll)} * fraction) >> 16));
    }

    // Tested before the main scene is drawn, so the bit comes from earlier drawing. The reflection
    // goes first and the main scene is drawn after it.
    if (tiledrawn(FLOORMIRRORTILE)) {
        const int32_t sector = nearestfloormirror(camera);
        if (sector >= 0) {
            CameraRec below = camera;
            // Mirrors the eye in the floor plane: floor 8192 and eye 0 give 16384. The horizon is
            // mirrored as well, 120 becoming 81.
            below.z = 2 * sectors[sector].floorheight - camera.z;
            below.horizon = 201 - camera.horizon;
            below.sector = static_cast<int16_t>(sector);
            drawscenefrom(p, below, fraction, chasedistance < 0);
            if (getrendermode() == 0) flipfloormirror(camera);
        }
        forgetdrawn(FLOORMIRRORTILE);
    }

    // The layout stays in force until the other sky tile is met. If both bits are set, the
    // two-panel sky is handled and the other bit waits for the next call.
    if (tiledrawn(TWOPANELSKYTILE)) {
        skytilebits = 1;
        skytileoffsets[0] = skytileoffsets[1] = 0;
        forgetdrawn(TWOPANELSKYTILE);
    } else if (tiledrawn(EIGHTPANELSKYTILE)) {
        skytilebits = 3;
        for (int i = 0; i < 8; i++) skytileoffsets[i] = 0;
        forgetdrawn(EIGHTPANELSKYTILE);
    }

    if (chasedistance >= 0) {
        camera.angle = static_cast<int16_t>((camera.angle + chaseangle) & 2047);
        chasecamera(p, camera);
    }
    drawwallmirrors(p, camera, fraction);
    // The player's own sprite is hidden only in his own eyes' view; a chase distance of 0 or more
    // shows it.
    drawscenefrom(p, camera, fraction, chasedistance < 0);

    if (intotile) {
        // Rendering must be back on the screen before the tile is drawn there, and the aspect
        // belongs to the tile only.
        endrendertotile();
        setviewaspect(savedrange, savedaspect);
        int32_t zoom = sine(q) * 5 + cosine(q) * 8;
        // At half resolution the picture in the tile is half as large, so it keeps double the
        // zoom.
        if (h == 0) zoom >>= 1;
        rotatetile(160 << 16, 100 << 16, zoom, static_cast<int16_t>((roll + 512) & 2047), ROLLTILE, 0, 0,
                   0x46, viewleft, viewtop, viewright, viewbottom);
        tilelock[ROLLTILE] = 1;
    }
}

// Draws only some of the cells each frame to save time: the viewed player's and those of the
// players with the highest priority.
void drawsplitviews(int viewed, int32_t fraction) {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++) viewchosen[order[k]] = false;
    viewchosen[viewed] = true;
    // Two players are both drawn each frame; of four, three are drawn, and of eight, four.
    const int picks = std::min(count / 4 + 1, count - 1);
    for (int pick = 0; pick < picks; pick++) {
        int best = -1;
        int64_t bestpriority = -1;
        for (int k = 0; k < count; k++) {
            const int i = order[k];
            if (viewchosen[i]) continue;
            const int64_t dx = int64_t{players[i].x} - players[viewed].x, dy = int64_t{players[i].y} - players[viewed].y;
            const int64_t squared = (dx * dx + dy * dy) / 4096;
            // Closeness is 16384 up to a distance of 512 and 64 from 8192 on; at 1024 it is 4096.
            // Players on the same spot would divide by zero and get the maximum instead.
            const int64_t closeness = std::clamp<int64_t>(squared > 0 ? 65536 * 16 / squared : 16384, 64, 16384);
            int64_t priority = int64_t{viewpriority[i]} * closeness;
            if (players[i].moving != 0) priority *= 2;
            // Starting from -1 lets a priority of 0 be chosen; a tie goes to the earlier player in
            // order.
            if (priority > bestpriority) {
                bestpriority = priority;
                best = i;
            }
        }
        // Waiting grows by an eighth plus one with each pick, so even a distant player gets his
        // turn in the end. The winner is set to 0 after this step.
        for (int k = 0; k < count; k++) viewpriority[order[k]] += (viewpriority[order[k]] >> 3) + 1;
        if (best >= 0) {
            viewchosen[best] = true;
            viewpriority[best] = 0;
        }
    }

    // A square grid gives each cell the screen's own proportions: 2 x 2 up to four players,
    // otherwise 4 x 4.
    const int columns = count < 5 ? 2 : 4;
    const int32_t cellwidth = screenwidth / columns;
    // The cells share the whole screen, the status bar's rows too; going back to one player
    // sets the screen up again with its bar.
    const int32_t cellheight = screenheight / columns;
    for (int k = 0; k < count && k < columns * columns; k++) {
        const int i = order[k];
        if (!viewchosen[i]) continue;
        // The cell follows from the place in order, not from the player's number, so skipped
        // players keep theirs: k = 5 of 4 columns is column 1, row 1.
        const int32_t left = (k % columns) * cellwidth, top = (k / columns) * cellheight;
        setviewwindow(left, top, left + cellwidth - 1, top + cellheight - 1);
        CameraRec camera = interpolatedcamera(i, fraction);
        drawscenefrom(i, camera, fraction, true);
        drawweapon(i);
        drawdeathpicture(i);
    }
    // Puts back the window for viewsize; otherwise what is drawn next would be confined to the
    // last cell.
    setviewsizewindow();
}
