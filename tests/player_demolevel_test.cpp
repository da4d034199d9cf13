// A walk through the generated demo level with the game's own world ticks: an autopilot turns
// the way a person would and walks from room to room, its moves are recorded, and replaying
// the recording from the level start must end in the same place. Frames along the way are
// saved as pictures to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/moves.h"
#include "game/player.h"
#include "game/players.h"
#include "geometry/angles.h"
#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/scan.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tools/builder/pngwriter.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int32_t INSET = 192;       // waypoints this far inside each side of a portal
constexpr int32_t ARRIVED = 160;     // a waypoint this close is reached
constexpr int STUCKTICKS = 240;      // a waypoint not reached in this many ticks is given up
constexpr int32_t PORTALWIDTH = 2 * PLAYERRADIUS + 96;

struct Waypoint {
    int32_t x, y;
    int16_t sector;  // where the point lies
};

// A portal a walking player passes at eye height: not blocking, wide enough, a step he climbs,
// a ceiling he fits under, and a sector without moving parts on the other side.
bool walkable(int s, int wall) {
    const WallRec &w = walls[wall];
    const int t = w.othersector;
    if (t < 0 || (w.flags & WALL_BLOCKING)) return false;
    if (sectors[t].primarytag != 0 && sectors[t].primarytag != 4) return false;
    const WallRec &p = walls[w.nextpoint];
    const int64_t dx = p.x - w.x, dy = p.y - w.y;
    if (dx * dx + dy * dy < int64_t{PORTALWIDTH} * PORTALWIDTH) return false;
    const int32_t mx = w.x + static_cast<int32_t>(dx / 2), my = w.y + static_cast<int32_t>(dy / 2);
    const int32_t eye = floorheightat(s, mx, my) - PLAYEREYEHEIGHT;
    if (floorheightat(t, mx, my) <= eye + PLAYERFOOTROOM - 1) return false;
    const bool sky = sectors[t].ceilingflags & PLANE_SKY;
    const int32_t ceiling = ceilingheightat(t, mx, my);
    if (!sky && floorheightat(t, mx, my) - ceiling < PLAYEREYEHEIGHT + PLAYERHEADROOM + 256) return false;
    return sky || ceiling + PLAYERHEADROOM < eye;
}

// A point `inset` in front of the wall's middle, on the side of `sector`.
Waypoint besideportal(int wall, int32_t inset, int sector, bool front) {
    const WallRec &w = walls[wall];
    const WallRec &p = walls[w.nextpoint];
    const int32_t dx = p.x - w.x, dy = p.y - w.y;
    const auto length = static_cast<int32_t>(std::lround(std::hypot(dx, dy)));
    const int32_t side = front ? inset : -inset;
    Waypoint point{w.x + dx / 2 - static_cast<int32_t>(int64_t{dy} * side / length),
                   w.y + dy / 2 + static_cast<int32_t>(int64_t{dx} * side / length),
                   static_cast<int16_t>(sector)};
    return point;
}

// Depth first through every walkable portal: in, the rooms beyond, and back out.
void planroute(int s, std::vector<bool> &visited, std::vector<Waypoint> &route) {
    visited[s] = true;
    for (int wall = sectors[s].firstwall; wall < sectors[s].firstwall + sectors[s].wallcount; ++wall) {
        const int t = walls[wall].othersector;
        if (t < 0 || visited[t] || !walkable(s, wall)) continue;
        const Waypoint here = besideportal(wall, INSET, s, true);
        const Waypoint there = besideportal(wall, INSET, t, false);
        if (pointinsector(here.x, here.y, s) != 1 || pointinsector(there.x, there.y, t) != 1) continue;
        route.push_back(here);
        route.push_back(there);
        planroute(t, visited, route);
        route.push_back(there);
        route.push_back(here);
    }
}

MoveRec steer(const PlayerRec &me, const Waypoint &goal) {
    const int32_t want = vectorangle(goal.x - me.x, goal.y - me.y);
    const int32_t off = ((want - me.angle + 1024) & 2047) - 1024;
    MoveRec move{};
    int32_t turn = off * 16 / 3;
    move.turn = static_cast<int8_t>(turn < -112 ? -112 : turn > 111 ? 111 : turn);
    move.forward = static_cast<int8_t>(off > -96 && off < 96 ? 119 : 24);
    return move;
}

struct WalkResult {
    std::vector<MoveRec> moves;
    std::vector<bool> entered;
    int reached = 0, givenup = 0, outside = 0;
    int32_t lowesthealth = INT32_MAX;
};

void tick(const MoveRec &move) {
    playermove[0] = move;
    queueplayermoves();
    runtick();
}

void startdemolevel() {
    makesingleplayerlist();
    ASSERT_EQ(setuplevel("vozuzaro.map"), 0);
    spawnplayer(0);
}

void saveview(const std::string &path) {
    constexpr int WIDTH = 320, HEIGHT = 200, PITCH = WIDTH + 4;
    std::vector<uint8_t> frame(PITCH * HEIGHT, 0);
    framebase = frame.data();
    framepitch = PITCH;
    framebytes = PITCH * HEIGHT;
    setscreensize(WIDTH, HEIGHT);
    gamemodeset = true;
    rendermode = 0;
    const PlayerRec &me = players[0];
    drawscene(me.x, me.y, me.z, me.angle, me.horizon, me.sector);
    std::vector<uint8_t> visible(WIDTH * HEIGHT);
    for (int r = 0; r < HEIGHT; r++) std::copy_n(&frame[r * PITCH], WIDTH, &visible[r * WIDTH]);
    writepngpalette(path, WIDTH, HEIGHT, visible.data(), basepalette);
    framebase = nullptr;
    gamemodeset = false;
}

TEST(DemoLevelWalk, APlayerWalksTheLevelAndTheRecordingReplaysIt) {
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(TORVEX_DATA_DIR), 0);
    readtablesfile();
    readpalettefile();
    ASSERT_EQ(loadpics("tiles000.art", 1 << 20), 0);
    startdemolevel();
    const PlayerRec &me = players[0];
    ASSERT_GE(me.sector, 0);

    std::vector<bool> visited(sectortotal, false);
    std::vector<Waypoint> route;
    planroute(me.sector, visited, route);
    int planned = 0;
    for (bool v : visited) planned += v;

    const std::string pictures = std::string(TORVEX_TEST_OUTPUT_DIR) + "/walk";
    std::filesystem::create_directories(pictures);
    WalkResult walk;
    walk.entered.assign(sectortotal, false);
    // At the start: jump, crouch, look up and down, then set off.
    const uint16_t warmup[] = {BUTTON_RISE, 0, 0, 0, 0, 0, 0, 0, 0, 0, BUTTON_SINK, BUTTON_SINK,
                               BUTTON_SINK, BUTTON_LOOKUP, BUTTON_LOOKUP, BUTTON_LOOKDOWN,
                               BUTTON_LOOKDOWN, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint16_t buttons : warmup) {
        const MoveRec move{0, 0, 0, 0, buttons};
        walk.moves.push_back(move);
        tick(move);
    }
    int picture = 0;
    const size_t pictureevery = route.size() / 8 + 1;
    for (size_t k = 0; k < route.size(); ++k) {
        int ticks = 0;
        while (ticks < STUCKTICKS) {
            const int64_t dx = route[k].x - me.x, dy = route[k].y - me.y;
            if (dx * dx + dy * dy < int64_t{ARRIVED} * ARRIVED) break;
            const MoveRec move = steer(me, route[k]);
            walk.moves.push_back(move);
            tick(move);
            ++ticks;
            if (me.sector >= 0)
                walk.entered[me.sector] = true;
            else
                walk.outside++;
            if (me.health < walk.lowesthealth) walk.lowesthealth = me.health;
        }
        (ticks < STUCKTICKS ? walk.reached : walk.givenup)++;
        if (k % pictureevery == 0) saveview(pictures + "/walk-" + std::to_string(picture++) + ".png");
    }
    int entered = 0;
    for (int s = 0; s < sectortotal; ++s) entered += walk.entered[s];
    const PlayerRec end = me;
    std::printf("demo walk: %zu ticks, %d of %d planned sectors entered (%d in the level), "
                "%d of %zu waypoints reached, ended at (%d, %d, %d) in sector %d, health %d\n",
                walk.moves.size(), entered, planned, sectortotal, walk.reached, route.size(), end.x,
                end.y, end.z, end.sector, end.health);

    EXPECT_GE(planned, 10) << "the route should cross much of the level";
    EXPECT_GE(entered * 10, planned * 9) << "most planned rooms are walked into";
    EXPECT_GE(walk.reached * 10, static_cast<int>(route.size()) * 9);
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
