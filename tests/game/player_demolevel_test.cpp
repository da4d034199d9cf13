// A walk through the generated demo level with the game's own world ticks: an autopilot turns
// the way a person would, walks from room to room, opens every kind of door and throws switches
// with the use key, steps through the warp pads (looking round the gallery that only a warp
// leads to), rides the train out and back, boards the
// floating platform and the carousel, and returns to its start. Every sector is entered but the
// few no person can enter, which are listed with the reason. Its moves are recorded, and
// replaying the recording from the level start must end in the same place. The level's
// actors are taken out first; the pickups stay and are taken on the way. The view on first
// entering each sector is saved as a picture to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/actors/actors.h"
#include "game/app.h"
#include "game/effects/effects.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "geometry/angles.h"
#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/view.h"
#include "tests/support/demolevel.h"
#include "tests/support/playerview.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int32_t INSET = 192;       // waypoints this far inside each side of a portal
constexpr int32_t ARRIVED = 160;     // a waypoint this close is reached
constexpr int STUCKTICKS = 240;      // a waypoint not reached in this many ticks is given up
constexpr int FACETICKS = 60;        // turning toward a door or switch before using it
constexpr int OPENTICKS = 200;       // waiting for what the use key set moving
constexpr int ROUNDS = 6;            // plans: each may open doors that the next one walks through
constexpr int32_t SPRITEREACH = 320;  // switch sprites are used from this far
constexpr int WARPLIMIT = 16;        // pads in one group, at most
constexpr int32_t WARPSTEPOFF = 640;  // stepping off an arrival pad toward its room
constexpr int32_t CAROUSELSTAND = 320;  // beside the carousel's middle, clear of what stands there
constexpr int PLATFORMRIDE = 90;      // ticks ridden on the floating platform
constexpr int TRAINWAIT = 2400;       // ticks waited for the train's car
constexpr int32_t PORTALWIDTH = 2 * PLAYERRADIUS + 96;

enum class Action : uint8_t { walk, opendoor, useswitch, ridetrain, board };

struct Waypoint {
    int32_t x, y;      // where to walk
    Action action;     // done on arrival at the previous waypoint, before walking here
    int32_t usex, usey;  // what to face for the use key; for a train ride, usex is the station
    int16_t target;    // the door sector, the switch wall or sprite, the platform or the train
};

// Sectors whose floors or walls keep moving, or that send the player away, are not walked
// into as rooms.
bool stillsector(int s) {
    const int16_t tag = sectors[s].primarytag;
    return tag != 10 && tag != 12 && tag != 14 && tag != 15;
}

bool isdoor(int s) {
    const int16_t tag = sectors[s].primarytag;
    return (tag == 6 || tag == 7 || tag == 8 || tag == 9 || tag == 13 || tag == 16) && sectors[s].secondarytag == 0;
}

// A portal of `wall` that a player standing on `from`'s floor passes at eye height: not
// blocking, wide enough, a step he climbs and a ceiling he fits under, as things stand now.
bool walkable(int from, int wall) {
    const WallRec &w = walls[wall];
    const int t = w.othersector;
    if (t < 0 || (w.flags & WALL_BLOCKING) || !stillsector(t)) return false;
    const WallRec &p = walls[w.nextpoint];
    const int64_t dx = p.x - w.x, dy = p.y - w.y;
    if (dx * dx + dy * dy < int64_t{PORTALWIDTH} * PORTALWIDTH) return false;
    const int32_t mx = w.x + static_cast<int32_t>(dx / 2), my = w.y + static_cast<int32_t>(dy / 2);
    const int32_t eye = floorheightat(from, mx, my) - PLAYEREYEHEIGHT;
    if (floorheightat(t, mx, my) <= eye + PLAYERFOOTROOM - 1) return false;
    const bool sky = sectors[t].ceilingflags & PLANE_SKY;
    const int32_t ceiling = ceilingheightat(t, mx, my);
    if (!sky && floorheightat(t, mx, my) - ceiling < PLAYEREYEHEIGHT + PLAYERHEADROOM + 256) return false;
    return sky || ceiling + PLAYERHEADROOM < eye;
}

// Some door or lift linked to the tag stands closed.
bool shutbytag(int16_t tag) {
    for (int s = 0; s < sectortotal; ++s)
        if (sectors[s].secondarytag == tag && sectors[s].primarytag != 0 &&
            sectors[s].floorheight == sectors[s].ceilingheight)
            return true;
    return false;
}

// A point `inset` from the wall's middle, in front of it or behind it.
void besidewall(int wall, int32_t inset, bool front, int32_t &x, int32_t &y) {
    const WallRec &w = walls[wall];
    const WallRec &p = walls[w.nextpoint];
    const int32_t dx = p.x - w.x, dy = p.y - w.y;
    const auto length = static_cast<int32_t>(std::lround(std::hypot(dx, dy)));
    const int32_t side = front ? inset : -inset;
    x = w.x + dx / 2 - static_cast<int32_t>(int64_t{dy} * side / length);
    y = w.y + dy / 2 + static_cast<int32_t>(int64_t{dx} * side / length);
}

void middle(int s, int32_t &x, int32_t &y) {
    int64_t cx = 0, cy = 0;
    const SectorRec &room = sectors[s];
    for (int w = room.firstwall; w < room.firstwall + room.wallcount; ++w) {
        cx += walls[w].x;
        cy += walls[w].y;
    }
    x = static_cast<int32_t>(cx / room.wallcount);
    y = static_cast<int32_t>(cy / room.wallcount);
}

bool crosses(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy, int64_t dx, int64_t dy) {
    const auto side = [](int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rx, int64_t ry) {
        const int64_t cross = (qx - px) * (ry - py) - (qy - py) * (rx - px);
        return cross > 0 ? 1 : cross < 0 ? -1 : 0;
    };
    return side(ax, ay, bx, by, cx, cy) * side(ax, ay, bx, by, dx, dy) <= 0 &&
           side(cx, cy, dx, dy, ax, ay) * side(cx, cy, dx, dy, bx, by) <= 0;
}

// The door stands shut: its ceiling meets its floor, or a leaf or a tip bars the line between
// the middles of its two doorways, which look open.
bool shut(int s) {
    const SectorRec &room = sectors[s];
    if (room.floorheight == room.ceilingheight) return true;
    int32_t ends[2][2];
    int found = 0;
    for (int w = room.firstwall; w < room.firstwall + room.wallcount && found < 2; ++w)
        if (walls[w].othersector >= 0) {
            besidewall(w, 0, true, ends[found][0], ends[found][1]);
            found++;
        }
    if (found < 2) return false;
    for (int w = room.firstwall; w < room.firstwall + room.wallcount; ++w) {
        const WallRec &a = walls[w], &b = walls[a.nextpoint];
        if (a.othersector < 0 && crosses(ends[0][0], ends[0][1], ends[1][0], ends[1][1], a.x, a.y, b.x, b.y))
            return true;
    }
    return false;
}

// The car of a train: the carried sector inside the train's track whose floor is not the track's.
int traincar(int train) {
    for (int s = 0; s < sectortotal; ++s) {
        if (s == train || !(sectors[s].floorflags & 0x40)) continue;
        const SectorRec &room = sectors[s];
        bool inside = true;
        for (int w = room.firstwall; w < room.firstwall + room.wallcount; ++w) inside &= walls[w].othersector == train;
        if (inside) return s;
    }
    return -1;
}

// The car stands still beside the station: its middle did not move since the last look.
bool carat(int car, int station, int32_t &lastx) {
    int32_t cx, cy;
    middle(car, cx, cy);
    int32_t minx = INT32_MAX, maxx = INT32_MIN;
    const SectorRec &room = sectors[station];
    for (int w = room.firstwall; w < room.firstwall + room.wallcount; ++w) {
        minx = std::min(minx, walls[w].x);
        maxx = std::max(maxx, walls[w].x);
    }
    const bool still = cx == lastx;
    lastx = cx;
    return still && cx > minx && cx < maxx;
}

struct Plan {
    std::vector<bool> visited;
    std::vector<bool> &pressed;  // switch walls already used, over every round
    std::vector<bool> &ridden;  // trains ridden, over every round
    std::vector<Waypoint> route;
};

void planroute(int s, Plan &plan);

// In, the rooms beyond, and back out; a door is opened on the way in.
void crossandreturn(int32_t hx, int32_t hy, int32_t tx, int32_t ty, int u, int door, Plan &plan) {
    plan.route.push_back({hx, hy, Action::walk, 0, 0, -1});
    Waypoint in{tx, ty, Action::walk, 0, 0, -1};
    if (door >= 0) {
        int64_t cx = 0, cy = 0;
        const SectorRec &room = sectors[door];
        for (int w = room.firstwall; w < room.firstwall + room.wallcount; ++w) {
            cx += walls[w].x;
            cy += walls[w].y;
        }
        in = {tx, ty, Action::opendoor, static_cast<int32_t>(cx / room.wallcount),
              static_cast<int32_t>(cy / room.wallcount), static_cast<int16_t>(door)};
    }
    plan.route.push_back(in);
    planroute(u, plan);
    plan.route.push_back({tx, ty, Action::walk, 0, 0, -1});
    plan.route.push_back({hx, hy, Action::walk, 0, 0, -1});
}

// Depth first: the switches of each room, then every walkable portal and door out of it.
void planroute(int s, Plan &plan) {
    plan.visited[s] = true;
    const SectorRec &room = sectors[s];
    for (int wall = room.firstwall; wall < room.firstwall + room.wallcount; ++wall) {
        if (walls[wall].primarytag != 2 || plan.pressed[wall]) continue;
        int32_t x, y, fx, fy;
        besidewall(wall, INSET, true, x, y);
        besidewall(wall, 0, true, fx, fy);
        if (pointinsector(x, y, s) != 1) continue;
        plan.pressed[wall] = true;
        plan.route.push_back({x, y, Action::walk, 0, 0, -1});
        plan.route.push_back({x, y, Action::useswitch, fx, fy, static_cast<int16_t>(wall)});
    }
    // Switch sprites: walked up to from the room's middle side and faced, while what they
    // open is shut (a lever on each side of a door must not shut the player in).
    int64_t cx = 0, cy = 0;
    for (int wall = room.firstwall; wall < room.firstwall + room.wallcount; ++wall) {
        cx += walls[wall].x;
        cy += walls[wall].y;
    }
    cx /= room.wallcount;
    cy /= room.wallcount;
    for (int i = 0; i < SPRITELIMIT; ++i) {
        const SpriteRec &sprite = sprites[i];
        if (sprite.status >= STATUSLIMIT || sprite.sector != s || sprite.primarytag != 4 || !shutbytag(sprite.secondarytag))
            continue;
        const double dx = static_cast<double>(cx - sprite.x), dy = static_cast<double>(cy - sprite.y);
        const double length = std::hypot(dx, dy);
        if (length < 1) continue;
        const auto x = sprite.x + static_cast<int32_t>(std::lround(dx * SPRITEREACH / length));
        const auto y = sprite.y + static_cast<int32_t>(std::lround(dy * SPRITEREACH / length));
        if (pointinsector(x, y, s) != 1) continue;
        plan.route.push_back({x, y, Action::walk, 0, 0, -1});
        plan.route.push_back({x, y, Action::useswitch, sprite.x, sprite.y, static_cast<int16_t>(i)});
    }
    for (int wall = room.firstwall; wall < room.firstwall + room.wallcount; ++wall) {
        const int t = walls[wall].othersector;
        if (t < 0 || plan.visited[t]) continue;
        int32_t hx, hy;
        besidewall(wall, INSET, true, hx, hy);
        if (pointinsector(hx, hy, s) != 1) continue;
        // The carousel turns under the player without carrying him: onto it beside its
        // middle, and back.
        if (sectors[t].primarytag == 14) {
            plan.visited[t] = true;
            int32_t mx, my;
            middle(t, mx, my);
            plan.route.push_back({hx, hy, Action::walk, 0, 0, -1});
            plan.route.push_back({mx + CAROUSELSTAND, my, Action::walk, 0, 0, -1});
            plan.route.push_back({hx, hy, Action::walk, 0, 0, -1});
            continue;
        }
        // The floating platform: onto it as it drifts, a ride, and back.
        if (sectors[t].primarytag == 12) {
            plan.visited[t] = true;
            plan.route.push_back({hx, hy, Action::walk, 0, 0, -1});
            plan.route.push_back({hx, hy, Action::board, 0, 0, static_cast<int16_t>(t)});
            continue;
        }
        if (sectors[t].primarytag == 15 && !plan.ridden[t]) {
            plan.ridden[t] = true;
            plan.route.push_back({hx, hy, Action::walk, 0, 0, -1});
            plan.route.push_back({hx, hy, Action::ridetrain, s, 0, static_cast<int16_t>(t)});
            continue;
        }
        // A closed door, or an open one too shallow to stop in: through it to the rooms on
        // its other sides.
        const bool closed = isdoor(t) && (!walkable(s, wall) || shut(t));
        int32_t bx, by;
        besidewall(wall, INSET, false, bx, by);
        const bool shallow = !closed && walkable(s, wall) && pointinsector(bx, by, t) != 1;
        const bool passage = closed || shallow;
        if (passage) plan.visited[t] = true;
        const int first = passage ? sectors[t].firstwall : wall;
        const int last = passage ? first + sectors[t].wallcount : wall + 1;
        for (int far = first; far < last; ++far) {
            const int u = walls[far].othersector;
            if (u < 0 || u == s || plan.visited[u]) continue;
            if (!closed && !walkable(shallow ? t : s, far)) continue;
            if (closed && !(walls[far].flags & WALL_BLOCKING) && !stillsector(u)) continue;
            int32_t tx, ty;
            besidewall(far, INSET, false, tx, ty);
            if (pointinsector(tx, ty, u) == 1) crossandreturn(hx, hy, tx, ty, u, closed ? t : -1, plan);
        }
    }
}

MoveRec steer(const PlayerRec &me, int32_t x, int32_t y) {
    const int32_t want = vectorangle(x - me.x, y - me.y);
    const int32_t off = ((want - me.angle + 1024) & 2047) - 1024;
    MoveRec move{};
    const int32_t turn = off * 16 / 3;
    move.turn = static_cast<int8_t>(turn < -112 ? -112 : turn > 111 ? 111 : turn);
    move.forward = static_cast<int8_t>(off > -96 && off < 96 ? 119 : 24);
    return move;
}

// Sectors of the level that no person can enter, and why.
// `enclosure`: the sector and every sector open to it, closed all round by walls that block.
enum class Barred : uint8_t { mirror, ledge, behindbars, enclosure };
struct Unenterable {
    int sector;
    Barred kind;
    const char *why;
};
constexpr Unenterable UNENTERABLE[] = {
    {1, Barred::mirror, "the room behind the start hall's mirror"},
    {6, Barred::ledge, "the top of the stair hall's ledge, out of a jump's reach"},
    {15, Barred::behindbars, "a niche behind a solid wall of the east terrace"},
    {21, Barred::behindbars, "the niche of the closet switch"},
    {22, Barred::behindbars, "the niche of the lift lever"},
    {25, Barred::behindbars, "the aquarium behind its glass"},
    {34, Barred::behindbars, "the niche of the leaf door's button"},
    {42, Barred::mirror, "the room behind the courtyard's mirror"},
    {43, Barred::behindbars, "the space of the barred window"},
    {47, Barred::behindbars, "a niche behind a solid wall of the machine hall"},
    {60, Barred::enclosure, "the breeding garden's field behind bars and glass"},
};

// The sectors open to `first` through portals that do not block, `first` among them.
std::vector<bool> openarea(int first) {
    std::vector<bool> area(sectortotal, false);
    std::vector<int> queue = {first};
    area[first] = true;
    while (!queue.empty()) {
        const SectorRec &room = sectors[queue.back()];
        queue.pop_back();
        for (int w = room.firstwall; w < room.firstwall + room.wallcount; ++w) {
            const int next = walls[w].othersector;
            if (next < 0 || area[next] || (walls[w].flags & WALL_BLOCKING)) continue;
            area[next] = true;
            queue.push_back(next);
        }
    }
    return area;
}

// Every way into the sector is a wall that blocks; a mirror's room is one the game draws the
// mirror's view in; a ledge rises from its one neighbour higher than a player's eye can reach.
bool unenterableas(const Unenterable &closed) {
    const SectorRec &room = sectors[closed.sector];
    if (closed.kind == Barred::ledge) {
        for (int w = room.firstwall; w < room.firstwall + room.wallcount; ++w) {
            const int below = walls[w].othersector;
            if (below >= 0 && sectors[below].floorheight - room.floorheight <= 2 * PLAYEREYEHEIGHT) return false;
        }
        return true;
    }
    const std::vector<bool> area = closed.kind == Barred::enclosure ? openarea(closed.sector) : std::vector<bool>();
    int ways = 0;
    for (int w = 0; w < walltotal; ++w) {
        if (closed.kind == Barred::enclosure) {
            if (walls[w].othersector < 0 || !area[walls[w].othersector] || area[walls[walls[w].otherwall].othersector]) continue;
        } else if (walls[w].othersector != closed.sector) {
            continue;
        }
        ways++;
        if (!(walls[w].flags & WALL_BLOCKING)) return false;
    }
    if (closed.kind == Barred::mirror) {
        bool mirrored = false;
        for (int m = 0; m < mirrorcount; ++m) mirrored |= mirrors[m].sector == closed.sector;
        if (!mirrored) return false;
    }
    return ways > 0;
}

void tick(const MoveRec &move) {
    playermove[0] = move;
    queueplayermoves();
    runtick();
}

// The walk tours the rooms, doors and machines: the level's monsters, creatures and turrets
// would hunt the autopilot, block its way and end the walk in a fight, so they are taken out.
void removeactors() {
    for (int i = 0; i < SPRITELIMIT; ++i) {
        const int16_t status = sprites[i].status;
        if (status == STATUS_MONSTER || status == STATUS_SLEEPER || status == STATUS_CREATURE)
            removesprite(i);
        else if (status == STATUS_INERT && sprites[i].primarytag == SPRITE_TURRETTAG)
            sprites[i].primarytag = 0;
    }
}

void startdemolevel() {
    makesingleplayerlist();
    ASSERT_EQ(setuplevel("vozuzaro.map"), 0);
    removeactors();
    spawnplayer(0);
}

struct Walk {
    std::string pictures;  // a frame is saved here whenever a sector is first entered
    std::vector<MoveRec> moves;
    std::vector<bool> entered;
    int reached = 0, givenup = 0, outside = 0, doors = 0, switches = 0, waypoints = 0;
    int warps = 0, rides = 0, boarded = 0;
    int32_t lowesthealth = INT32_MAX;

    void step(const MoveRec &move) {
        moves.push_back(move);
        tick(move);
        const PlayerRec &me = players[0];
        if (me.sector >= 0 && !entered[me.sector]) {
            entered[me.sector] = true;
            saveplayerview(pictures + "/sector-" + std::to_string(me.sector) + ".png", players[0].horizon);
        } else if (me.sector < 0)
            outside++;
        if (me.health < lowesthealth) lowesthealth = me.health;
    }
    // Walks toward (x, y) until it is reached or `until` holds; false when given up.
    template <typename Done>
    bool walkto(int32_t x, int32_t y, Done until) {
        const PlayerRec &me = players[0];
        for (int ticks = 0; ticks < STUCKTICKS; ++ticks) {
            const int64_t dx = x - me.x, dy = y - me.y;
            if (until() || dx * dx + dy * dy < int64_t{ARRIVED} * ARRIVED) return true;
            step(steer(me, x, y));
        }
        return until();
    }
    template <typename Done>
    bool wait(int limit, Done until) {
        for (int ticks = 0; ticks < limit; ++ticks) {
            if (until()) return true;
            step({});
        }
        return until();
    }
    // Onto the warp pad in the player's room, and on through every pad of its group, stepping
    // off each arrival pad toward its room and back on, until the player stands in his room
    // again.
    void warptour(int pad) {
        const PlayerRec &me = players[0];
        const int home = me.sector;
        int at = -1;
        for (int hops = 0; hops <= WARPLIMIT; ++hops) {
            const int from = me.sector;
            int32_t px, py;
            middle(at < 0 ? pad : at, px, py);
            const bool sent = walkto(px, py, [&] {
                return me.sector != from && me.sector >= 0 && sectors[me.sector].primarytag == 10 && me.sector != at;
            }) && me.sector != from && sectors[me.sector].primarytag == 10;
            if (!sent) return;
            warps++;
            at = me.sector;
            const int room = walls[sectors[at].firstwall].othersector;
            int32_t ax, ay, rx, ry;
            middle(at, ax, ay);
            middle(room, rx, ry);
            const double dx = rx - ax, dy = ry - ay, length = std::hypot(dx, dy);
            const auto offx = ax + static_cast<int32_t>(std::lround(dx * WARPSTEPOFF / length));
            const auto offy = ay + static_cast<int32_t>(std::lround(dy * WARPSTEPOFF / length));
            walkto(offx, offy, [] { return false; });
            if (room == home) return;
            lookround(home, room);
        }
    }
    // Walks through the rooms that only a warp leads to, and back to `room`.
    void lookround(int home, int room) {
        if (openarea(room)[home]) return;
        std::vector<bool> pressed(walltotal, false), ridden(sectortotal, false);
        Plan here{std::vector<bool>(sectortotal, false), pressed, ridden, {}};
        planroute(room, here);
        follow(here.route);
    }
    // Follows the drifting platform until standing on it, and rides it a while.
    void board(int platform) {
        const PlayerRec &me = players[0];
        for (int ticks = 0; ticks < STUCKTICKS && me.sector != platform; ++ticks) {
            int32_t x, y;
            middle(platform, x, y);
            step(steer(me, x, y));
        }
        if (me.sector != platform) return;
        boarded++;
        wait(PLATFORMRIDE, [] { return false; });
    }
    // Waits at the station for the train's car, rides it to the other station, and back.
    void ridetrain(int train, int station) {
        const PlayerRec &me = players[0];
        const int car = traincar(train);
        if (car < 0) return;
        int other = -1;
        for (int w = sectors[train].firstwall; w < sectors[train].firstwall + sectors[train].wallcount; ++w) {
            const int u = walls[w].othersector;
            if (u >= 0 && u != station && u != car) other = u;
        }
        if (other < 0) return;
        int32_t lastx = INT32_MIN;
        for (const int to : {other, station}) {
            const int from = to == other ? station : other;
            if (!wait(TRAINWAIT, [&] { return carat(car, from, lastx); })) return;
            int32_t cx, cy;
            middle(car, cx, cy);
            if (!walkto(cx, cy, [] { return false; }) || me.sector != car) return;
            if (!wait(TRAINWAIT, [&] { return carat(car, to, lastx); })) return;
            rides++;
            int32_t tx, ty;
            middle(to, tx, ty);
            middle(car, cx, cy);
            walkto(cx, ty, [] { return false; });
            if (me.sector != to) return;
        }
    }
    void use(int32_t x, int32_t y) {
        for (int k = 0; k < FACETICKS; ++k) {
            MoveRec move = steer(players[0], x, y);
            move.forward = 0;
            step(move);
        }
        step({0, 0, 0, 0, BUTTON_USE});
        for (int k = 0; k < OPENTICKS; ++k) step({});
    }
    void follow(const std::vector<Waypoint> &route) {
        const PlayerRec &me = players[0];
        for (const Waypoint &point : route) {
            waypoints++;
            if (point.action == Action::opendoor) {
                doors++;
                use(point.usex, point.usey);
            } else if (point.action == Action::useswitch) {
                switches++;
                use(point.usex, point.usey);
            } else if (point.action == Action::board) {
                board(point.target);
            } else if (point.action == Action::ridetrain) {
                ridetrain(point.target, point.usex);
            }
            int ticks = 0;
            for (; ticks < STUCKTICKS; ++ticks) {
                const int64_t dx = point.x - me.x, dy = point.y - me.y;
                if (dx * dx + dy * dy < int64_t{ARRIVED} * ARRIVED) break;
                step(steer(me, point.x, point.y));
            }
            (ticks < STUCKTICKS ? reached : givenup)++;
        }
    }
};

TEST(DemoLevelWalk, APlayerWalksTheLevelAndTheRecordingReplaysIt) {
    char previous[PATH_MAX];
    ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
    startdemolevel();
    const PlayerRec &me = players[0];
    ASSERT_GE(me.sector, 0);
    const int start = me.sector;

    const std::string pictures = std::string(TORVEX_TEST_OUTPUT_DIR) + "/walk";
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    Walk walk;
    walk.pictures = pictures;
    walk.entered.assign(sectortotal, false);
    // At the start: jump, crouch, look up and down, then set off.
    const uint16_t warmup[] = {BUTTON_RISE, 0, 0, 0, 0, 0, 0, 0, 0, 0, BUTTON_SINK, BUTTON_SINK,
                               BUTTON_SINK, BUTTON_LOOKUP, BUTTON_LOOKUP, BUTTON_LOOKDOWN,
                               BUTTON_LOOKDOWN, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint16_t buttons : warmup) walk.step({0, 0, 0, 0, buttons});

    std::vector<bool> pressed(walltotal, false);
    std::vector<bool> ridden(sectortotal, false);
    for (int pad = 0; pad < sectortotal; ++pad)
        if (sectors[pad].primarytag == 10 && walls[sectors[pad].firstwall].othersector == me.sector) {
            walk.warptour(pad);
            break;
        }
    int planned = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        Plan plan{std::vector<bool>(sectortotal, false), pressed, ridden, {}};
        planroute(me.sector, plan);
        const int before = walk.doors + walk.switches;
        int reachable = 0;
        for (int s = 0; s < sectortotal; ++s) reachable += plan.visited[s] && !isdoor(s);
        if (reachable > planned) planned = reachable;
        walk.follow(plan.route);
        if (walk.doors + walk.switches == before && round > 0) break;
    }

    int entered = 0;
    for (int s = 0; s < sectortotal; ++s) entered += walk.entered[s];
    const PlayerRec end = me;
    std::printf("demo walk: %zu ticks, %d sectors entered of %d in the level (%d rooms planned), "
                "%d doors opened, %d switches used, %d warps, %d train rides, %d platform rides, "
                "%d of %d waypoints reached, ended at (%d, %d, %d) in sector %d, health %d\n",
                walk.moves.size(), entered, sectortotal, planned, walk.doors, walk.switches, walk.warps,
                walk.rides, walk.boarded, walk.reached, walk.waypoints, end.x, end.y, end.z, end.sector,
                end.health);
    std::printf("sectors entered:");
    for (int s = 0; s < sectortotal; ++s)
        if (walk.entered[s]) std::printf(" %d", s);
    std::printf("\n");

    // Every sector is entered but those no person can enter, each what the level says it is.
    for (const Unenterable &closed : UNENTERABLE) {
        ASSERT_LT(closed.sector, sectortotal);
        EXPECT_FALSE(walk.entered[closed.sector]) << "sector " << closed.sector;
        EXPECT_TRUE(unenterableas(closed)) << "sector " << closed.sector << " is not " << closed.why;
    }
    for (int s = 0; s < sectortotal; ++s) {
        bool listed = false;
        for (const Unenterable &closed : UNENTERABLE)
            listed |= closed.sector == s || (closed.kind == Barred::enclosure && openarea(closed.sector)[s]);
        EXPECT_TRUE(walk.entered[s] || listed) << "sector " << s << " is never entered";
    }
    EXPECT_EQ(walk.givenup, 0) << "every waypoint is reached";
    EXPECT_EQ(walk.warps, 4) << "through the four pads and back";
    EXPECT_EQ(walk.rides, 2) << "the train out to the east station and back";
    EXPECT_GE(walk.boarded, 1);
    EXPECT_EQ(end.sector, start) << "the walk ends where it began";
    EXPECT_GE(walk.doors, 1);
    EXPECT_EQ(walk.outside, 0);
    EXPECT_EQ(walk.lowesthealth, 100) << "nothing on the way hurts";

    // The recorded moves, replayed from the level start, end in exactly the same place.
    startdemolevel();
    for (const MoveRec &move : walk.moves) tick(move);
    EXPECT_EQ(me.x, end.x);
    EXPECT_EQ(me.y, end.y);
    EXPECT_EQ(me.z, end.z);
    EXPECT_EQ(me.angle, end.angle);
    EXPECT_EQ(me.sector, end.sector);
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace

#endif
