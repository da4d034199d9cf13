// Move scripts of the recorded-game regression suite.
#include "tests/support/recordingscripts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

namespace {

// A route of legs, steps that have no end of their own, one after another.
template <size_t... N>
constexpr std::array<RouteStep, (N + ... + 1)> route(const RouteStep (&... legs)[N]) {
    std::array<RouteStep, (N + ... + 1)> steps{};
    size_t at = 0;
    ((std::copy(legs, legs + N, steps.begin() + at), at += N), ...);
    steps[at] = {ROUTE_END, 0, 0, 0, 0};
    return steps;
}

// From the start room through its east door.
constexpr RouteStep EASTDOOR[] = {
    {ROUTE_GO, 3800, 2048, 0, 0},
    {ROUTE_FACE, 4400, 2048, 0, 0},
    {ROUTE_USE, 0, 0, 0, 0},
    {ROUTE_WAIT, 0, 0, 40, 0},
    {ROUTE_GO, 4700, 2048, 0, 0},
};
// From beyond the east door to the lift's lever, which brings the lift down.
constexpr RouteStep LIFTLEVER[] = {
    {ROUTE_GO, 6016, 1250, 0, 0},
    {ROUTE_FACE, 6016, 900, 0, 0},
    {ROUTE_USE, 0, 0, 0, 0},
    {ROUTE_WAIT, 0, 0, 150, 0},
};
// Into the start room's warp, out of the warp it leads to, and in again, to the big hall's warp.
constexpr RouteStep BIGHALLWARPS[] = {
    {ROUTE_GO, 768, 3328, 0, 0},
    {ROUTE_GO, 1700, 9472, 0, 0},
    {ROUTE_GO, 768, 9472, 0, 0},
};

// Through the warps to the machine hall: the lever opens the vault, the conveyor and the vault
// give ammunition of every kind, every weapon is fired across the hall, then a jump into the
// lava pit and onto the floating platform, a ride on it, and a ride on the carousel.
constexpr RouteStep BIGHALLTOMACHINEHALL[] = {
    {ROUTE_GO, 10800, 8704, 0, 0},
    {ROUTE_GO, 9400, 8704, 0, 0},     // through the passage into the machine hall
    {ROUTE_GO, 8960, 9850, 0, 0},
    {ROUTE_FACE, 8960, 10240, 0, 0},
    {ROUTE_USE, 0, 0, 0, 0},          // the vault lever
    {ROUTE_GO, 6144, 9900, 0, 0},
    {ROUTE_GO, 6144, 10880, 0, 0},    // ammunition B on the conveyor
    {ROUTE_GO, 7936, 9900, 0, 0},
    {ROUTE_GO, 7936, 10500, 0, 0},
    {ROUTE_GO, 7680, 10880, 0, 0},    // ammunition G in the vault
    {ROUTE_GO, 8192, 10880, 0, 0},    // ammunition M
    {ROUTE_GO, 7936, 10300, 0, 0},
    {ROUTE_GO, 7936, 9400, 0, 0},
    {ROUTE_FIRE, 9000, 4000, 6, 0},
    {ROUTE_FIRE, 9000, 4000, 3, 1},
    {ROUTE_FIRE, 8000, 6500, 3, 2},   // grenades
    {ROUTE_FIRE, 9000, 4000, 2, 3},
    {ROUTE_FIRE, 9000, 4000, 2, 4},
    {ROUTE_GO, 6400, 6700, 0, 0},
    {ROUTE_GO, 6400, 5900, 0, 0},     // down into the pit
    {ROUTE_BOARD, 49, 0, 0, 0},       // onto the platform
    {ROUTE_WAIT, 0, 0, 300, 0},
    {ROUTE_JUMP, 6400, 6800, 0, 0},
    {ROUTE_GO, 7168, 8192, 0, 0},     // onto the carousel
    {ROUTE_WAIT, 0, 0, 200, 0},
};
constexpr auto MACHINEHALL = route(BIGHALLWARPS, BIGHALLTOMACHINEHALL);
constexpr const RouteStep* MACHINEHALLROUTES[] = {MACHINEHALL.data()};

// Two players: the first opens the east door and waits at the lift; the second pulls the lift's
// lever, and pulls it again once the first stands in the lift, which rises under him. Then the
// second goes through the warps to the swinging door of the big hall and through it.
constexpr RouteStep INTOTHELIFT[] = {
    {ROUTE_GO, 6100, 2048, 0, 0},     // before the lift
    {ROUTE_WAIT, 0, 0, 60, 0},
    {ROUTE_GO, 6528, 2048, 0, 0},     // into it once it is down
    {ROUTE_WAIT, 0, 0, 400, 0},
};
constexpr auto LIFTRIDER = route(EASTDOOR, INTOTHELIFT);
constexpr RouteStep TOTHELEVER[] = {
    {ROUTE_WAIT, 0, 0, 90, 0},
    {ROUTE_GO, 3800, 2048, 0, 0},
    {ROUTE_GO, 4700, 2048, 0, 0},
};
constexpr RouteStep LIFTUPANDBACK[] = {
    {ROUTE_USE, 0, 0, 0, 0},          // the lift goes up again
    {ROUTE_WAIT, 0, 0, 100, 0},
    {ROUTE_GO, 4600, 2048, 0, 0},
    {ROUTE_GO, 3700, 2048, 0, 0},
};
constexpr RouteStep THROUGHTHESWINGINGDOOR[] = {
    {ROUTE_GO, 14592, 4500, 0, 0},
    {ROUTE_FACE, 14592, 3500, 0, 0},
    {ROUTE_USE, 0, 0, 0, 0},          // the swinging door
    {ROUTE_WAIT, 0, 0, 30, 0},
    {ROUTE_GO, 14592, 3592, 0, 0},
    {ROUTE_GO, 14592, 2600, 0, 0},
};
constexpr auto LEVERPULLER = route(TOTHELEVER, LIFTLEVER, LIFTUPANDBACK, BIGHALLWARPS, THROUGHTHESWINGINGDOOR);
constexpr const RouteStep* LIFTANDSWINGROUTES[] = {LIFTRIDER.data(), LEVERPULLER.data()};

// Through the gallery rooms, the lift, the doors and the centre door to the leaf door's button,
// through the leaf door and the swinging door into the courtyard, a drink at the fountain, and
// by the courtyard's warp to the breeding garden's gallery: each pod before the bars hatched by
// one small shot, then behind the glass, where the creatures see the player but cannot shoot
// him, and a wait while they breed until the sprite lists are full and live on at the limit.
constexpr RouteStep LIFTTOGARDEN[] = {
    {ROUTE_GO, 6100, 2048, 0, 0},
    {ROUTE_GO, 8300, 2048, 0, 0},     // through it into the second room
    {ROUTE_FACE, 8832, 2048, 0, 0},
    {ROUTE_USE, 0, 0, 0, 0},
    {ROUTE_WAIT, 0, 0, 40, 0},
    {ROUTE_GO, 10600, 2048, 0, 0},    // the third room
    {ROUTE_FACE, 11136, 2048, 0, 0},
    {ROUTE_USE, 0, 0, 0, 0},          // the centre door
    {ROUTE_WAIT, 0, 0, 40, 0},
    {ROUTE_GO, 11700, 2048, 0, 0},
    {ROUTE_GO, 12160, 1300, 0, 0},
    {ROUTE_FACE, 12160, 900, 0, 0},
    {ROUTE_USE, 0, 0, 0, 0},          // the leaf door's button
    {ROUTE_WAIT, 0, 0, 60, 0},
    {ROUTE_GO, 12900, 2048, 0, 0},
    {ROUTE_GO, 14000, 2048, 0, 0},    // through the leaf door
    {ROUTE_GO, 14592, 2700, 0, 0},
    {ROUTE_FACE, 14592, 3500, 0, 0},
    {ROUTE_USE, 0, 0, 0, 0},          // the swinging door
    {ROUTE_WAIT, 0, 0, 30, 0},
    {ROUTE_GO, 14592, 3600, 0, 0},
    {ROUTE_GO, 14592, 4600, 0, 0},
    {ROUTE_GO, 18100, 7936, 0, 0},
    {ROUTE_FACE, 18432, 7936, 0, 0},
    {ROUTE_USE, 0, 0, 0, 0},          // a drink at the fountain
    {ROUTE_WAIT, 0, 0, 20, 0},
    {ROUTE_GO, 11520, 10300, 0, 0},
    {ROUTE_GO, 11520, 11008, 0, 0},   // the courtyard's warp to the gallery's
    {ROUTE_GO, 19712, 9728, 0, 0},
    {ROUTE_GO, 19712, 8960, 0, 0},    // round the partition
    {ROUTE_GO, 20224, 8448, 0, 0},    // before the bars
    {ROUTE_FIRE, 22016, 7552, 1, 1},
    {ROUTE_FIRE, 22016, 7808, 1, 1},
    {ROUTE_FIRE, 22016, 8064, 1, 1},
    {ROUTE_FIRE, 22016, 8320, 1, 1},
    {ROUTE_FIRE, 22016, 8576, 1, 1},
    {ROUTE_FIRE, 22016, 8832, 1, 1},
    {ROUTE_FIRE, 22016, 9088, 1, 1},
    {ROUTE_FIRE, 22016, 9344, 1, 1},
    {ROUTE_GO, 19712, 8960, 0, 0},
    {ROUTE_GO, 19712, 9728, 0, 0},    // round the partition
    {ROUTE_GO, 20224, 10752, 0, 0},   // behind the glass
    {ROUTE_FACE, 24576, 10752, 0, 0},
};
constexpr auto GARDEN = route(EASTDOOR, LIFTLEVER, LIFTTOGARDEN);
constexpr const RouteStep* GARDENROUTES[] = {GARDEN.data()};

}  // namespace

const RecordingScript RECORDINGSCRIPTS[] = {
    {"still", RECORD_STILL, 1, 600, 0},
    {"walk", RECORD_WALK, 1, 2000, 1},
    {"jumps", RECORD_JUMPS, 1, 1200, 2},
    {"use", RECORD_USE, 1, 1600, 3},
    {"random-01", RECORD_RANDOM, 1, 1500, 11},
    {"random-02", RECORD_RANDOM, 1, 1500, 12},
    {"random-03", RECORD_RANDOM, 1, 1500, 13},
    {"random-04", RECORD_RANDOM, 1, 1500, 14},
    {"random-05", RECORD_RANDOM, 1, 1500, 15},
    {"random-06", RECORD_RANDOM, 1, 1500, 16},
    {"combat-01", RECORD_COMBAT, 1, 1500, 21},
    {"combat-02", RECORD_COMBAT, 1, 1500, 22},
    {"combat-03", RECORD_COMBAT, 1, 1500, 23},
    {"combat-04", RECORD_COMBAT, 1, 1500, 24},
    {"combat-long", RECORD_COMBAT, 1, 6000, 25},
    {"split-2", RECORD_RANDOM, 2, 1500, 31},
    {"split-3", RECORD_COMBAT, 3, 1500, 32},
    {"split-4", RECORD_RANDOM, 4, 1500, 33},
    {"split-4-combat", RECORD_COMBAT, 4, 1500, 34},
    {"walk-split-2", RECORD_WALK, 2, 1500, 35},
    // Long split-screen games: every player dies and respawns several times, they ride the train,
    // open doors, the lift and the sliding doors, and creatures breed into the hundreds (in the
    // first, which also fires the seeker, into the thousands). The first is saved while the centre
    // door's leaves slide and a shot is in flight.
    {"split-3-long", RECORD_COMBAT, 3, 12000, 32, 2390, 4600},
    {"split-4-long", RECORD_RANDOM, 4, 12000, 33},
    // Saved with grenades, a seeker and a small shot in flight, loaded on the platform.
    {"machine-hall", RECORD_ROUTE, 1, 1800, 0, 521, 900, MACHINEHALLROUTES},
    // Saved while the swinging door swings.
    {"lift-split-2", RECORD_ROUTE, 2, 1000, 0, 640, 900, LIFTANDSWINGROUTES},
    {"garden", RECORD_ROUTE, 1, 3600, 0, 0, 0, GARDENROUTES},
};
const int RECORDINGSCRIPTCOUNT = sizeof RECORDINGSCRIPTS / sizeof RECORDINGSCRIPTS[0];

const char* const STOREDRECORDINGS[] = {"network-4"};
const int STOREDRECORDINGCOUNT = sizeof STOREDRECORDINGS / sizeof STOREDRECORDINGS[0];

namespace {

// A small generator of its own, so the scripts never change with the game's random numbers.
struct ScriptRandom {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int range(int low, int high) { return low + static_cast<int>(next() % static_cast<uint32_t>(high - low + 1)); }
};

int8_t clampbyte(int v) { return static_cast<int8_t>(v < -127 ? -127 : v > 127 ? 127 : v); }

MoveRec segmentmove(RecordingStyle style, ScriptRandom& random, int tick) {
    MoveRec move{};
    switch (style) {
    case RECORD_STILL:
    case RECORD_ROUTE: break;
    case RECORD_WALK:
        move.forward = clampbyte(random.range(0, 3) == 0 ? 40 : 120);
        move.turn = clampbyte(random.range(-12, 12));
        if (random.range(0, 1)) move.buttons |= BUTTON_RUN;
        break;
    case RECORD_JUMPS: {
        const int kind = random.range(0, 5);
        if (kind == 0) move.buttons |= BUTTON_RISE;
        if (kind == 1) move.buttons |= BUTTON_SINK;
        if (kind == 2) move.buttons |= BUTTON_LOOKUP;
        if (kind == 3) move.buttons |= BUTTON_LOOKDOWN;
        move.forward = clampbyte(random.range(-60, 90));
        move.turn = clampbyte(random.range(-20, 20));
        break;
    }
    case RECORD_USE:
        move.forward = clampbyte(random.range(0, 2) ? 100 : -40);
        move.turn = clampbyte(random.range(-30, 30));
        if (tick % 23 < 2) move.buttons |= BUTTON_USE;
        break;
    case RECORD_RANDOM:
    case RECORD_COMBAT: {
        move.forward = clampbyte(random.range(-127, 127));
        move.strafe = clampbyte(random.range(0, 2) ? 0 : random.range(-127, 127));
        move.turn = clampbyte(random.range(-40, 40));
        const uint16_t buttons[] = {BUTTON_RISE, BUTTON_SINK, BUTTON_LOOKUP, BUTTON_LOOKDOWN, BUTTON_RUN,
                                    BUTTON_USE, BUTTON_FIRE, BUTTON_ZOOMIN, BUTTON_ZOOMOUT};
        for (uint16_t b : buttons)
            if (random.range(0, 7) == 0) move.buttons |= b;
        const int weapon = style == RECORD_COMBAT ? random.range(0, 4) : random.range(0, 7);
        move.buttons |= static_cast<uint16_t>(weapon << BUTTON_WEAPONSHIFT);
        if (style == RECORD_COMBAT && random.range(0, 2)) move.buttons |= BUTTON_FIRE;
        break;
    }
    }
    return move;
}

}  // namespace

std::vector<MoveRec> recordingmoves(const RecordingScript& script) {
    if (script.style == RECORD_ROUTE) return routemoves(script.routes, script.players, script.ticks);
    std::vector<MoveRec> moves(static_cast<size_t>(script.ticks) * script.players);
    for (int p = 0; p < script.players; p++) {
        ScriptRandom random{script.seed * 7919u + static_cast<uint32_t>(p) * 104729u + 1u};
        MoveRec move{};
        int left = 0;
        for (int tick = 0; tick < script.ticks; tick++) {
            // Each segment holds one move for 8 to 60 ticks, as a person holds keys; the fire
            // button is released now and then so that single-shot weapons fire again.
            if (left == 0) {
                move = segmentmove(script.style, random, tick);
                left = random.range(8, 60);
            }
            left--;
            MoveRec now = move;
            if ((tick & 7) == 7) now.buttons &= static_cast<uint16_t>(~(BUTTON_FIRE | BUTTON_USE));
            moves[static_cast<size_t>(tick) * script.players + p] = now;
        }
    }
    return moves;
}

std::vector<uint8_t> recordingfile(const RecordingScript& script, const char* mapname, uint32_t mapcrc) {
    DemoHeader header{};
    header.playercount = static_cast<uint8_t>(script.players);
    header.localindex = 0;
    header.tickcount = script.ticks;
    header.mapcrc = mapcrc;
    std::snprintf(header.mapname, DEMOMAPNAMELIMIT, "%s", mapname);
    return encodedemo(header, recordingmoves(script));
}
