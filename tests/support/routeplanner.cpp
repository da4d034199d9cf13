// Steering players along their routes through the running demo level.
#include "tests/support/routeplanner.h"

#include <gtest/gtest.h>

#include "game/loop.h"
#include "game/player/players.h"
#include "geometry/angles.h"
#include "tests/support/demolevel.h"
#include "tests/support/recordedworld.h"
#include "world/records.h"

namespace {

constexpr int32_t ARRIVED = 128;        // units from a goal that count as there
constexpr int32_t WARPJUMP = 2048;      // a move longer than this in one tick is a warp
constexpr int32_t STEPTICKLIMIT = 1200; // a step given up after this many ticks
constexpr int32_t FIREINTERVAL = 8;     // ticks from one press of fire to the next

struct Follower {
    const RouteStep* step;
    int32_t ticks = 0;  // ticks spent on the step
    int32_t done = 0;   // shots fired, for ROUTE_FIRE
    int32_t lastx = 0, lasty = 0;
};

int32_t anglediff(int32_t goal, int32_t angle) { return ((goal - angle + 1024) & 2047) - 1024; }

// Turns toward (x, y) at a run; true once facing it.
bool steer(const PlayerRec& me, int32_t x, int32_t y, MoveRec& move, int32_t tolerance) {
    const int32_t diff = anglediff(vectorangle(x - me.x, y - me.y), me.angle);
    move.buttons |= BUTTON_RUN;
    const int32_t turn = diff * 4;
    move.turn = static_cast<int8_t>(turn < -127 ? -127 : turn > 127 ? 127 : turn);
    return diff >= -tolerance && diff <= tolerance;
}

// The move of one player for the next tick; advances its route when a step is over.
MoveRec nextmove(Follower& f, const PlayerRec& me) {
    MoveRec move{};
    for (;;) {
        const RouteStep& s = *f.step;
        if (s.action == ROUTE_END) return move;
        const bool warped = f.ticks > 0 && (std::abs(me.x - f.lastx) > WARPJUMP || std::abs(me.y - f.lasty) > WARPJUMP);
        bool over = f.ticks >= STEPTICKLIMIT;
        move = MoveRec{};
        switch (s.action) {
        case ROUTE_GO:
        case ROUTE_JUMP:
        case ROUTE_BOARD: {
            int32_t x = s.x, y = s.y;
            if (s.action == ROUTE_BOARD) {
                sectorcentre(static_cast<int16_t>(s.x), x, y);
                over = over || me.sector == s.x;
            } else {
                over = over || warped || (std::abs(x - me.x) < ARRIVED && std::abs(y - me.y) < ARRIVED);
            }
            const int32_t diff = anglediff(vectorangle(x - me.x, y - me.y), me.angle);
            steer(me, x, y, move, 0);
            if (diff > -256 && diff < 256) move.forward = 127;
            if (s.action != ROUTE_GO) move.buttons |= BUTTON_RISE;
            break;
        }
        case ROUTE_FACE: over = over || steer(me, s.x, s.y, move, 2); break;
        case ROUTE_USE:
            if (f.ticks == 0) move.buttons |= BUTTON_USE;
            over = f.ticks >= 2;
            break;
        case ROUTE_FIRE: {
            const bool facing = steer(me, s.x, s.y, move, 4);
            move.buttons |= static_cast<uint16_t>(s.weapon << BUTTON_WEAPONSHIFT);
            if (facing && f.ticks % FIREINTERVAL == 0) {
                move.buttons |= BUTTON_FIRE;
                f.done++;
            }
            over = over || f.done > s.count;
            if (over) move = MoveRec{};
            break;
        }
        case ROUTE_WAIT: over = f.ticks >= s.count; break;
        case ROUTE_END: break;
        }
        if (!over) {
            f.ticks++;
            f.lastx = me.x;
            f.lasty = me.y;
            return move;
        }
        if (std::getenv("ROUTEDEBUG"))
            std::printf("step %d done after %d ticks at (%d, %d) sector %d health %d%s\n", s.action, f.ticks, me.x, me.y,
                        me.sector, me.health, f.ticks >= STEPTICKLIMIT ? " GIVEN UP" : "");
        f.step++;
        f.ticks = 0;
        f.done = 0;
    }
}

void steerall(const RouteStep* const* routes, int players, int ticks, std::vector<MoveRec>& moves) {
    ASSERT_NO_FATAL_FAILURE(startrecordedworld(players, {}));
    std::vector<Follower> followers;
    for (int p = 0; p < players; p++) followers.push_back(Follower{routes[p]});
    for (int tick = 0; tick < ticks; tick++) {
        for (int p = 0; p < players; p++) {
            playermove[p] = nextmove(followers[p], ::players[p]);
            moves.push_back(playermove[p]);
        }
        queueplayermoves();
        runtick();
    }
}

}  // namespace

std::vector<MoveRec> routemoves(const RouteStep* const* routes, int players, int ticks) {
    std::vector<MoveRec> moves;
    steerall(routes, players, ticks, moves);
    return moves;
}
