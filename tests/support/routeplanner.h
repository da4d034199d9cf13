// Recorded games that go somewhere: each player follows a route of steps on the demo level,
// and the moves are found by steering the player through the running world one tick at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "game/player/moves.h"

enum RouteAction {
    ROUTE_END,    // the route is over; the player stands still
    ROUTE_GO,     // run to (x, y), or until a warp takes the player away
    ROUTE_JUMP,   // the same, jumping all the way
    ROUTE_BOARD,  // jump toward the middle of sector x, wherever it has moved, until standing in it
    ROUTE_FACE,   // turn toward (x, y)
    ROUTE_USE,    // press use once
    ROUTE_FIRE,   // face (x, y) and fire weapon `weapon` `count` times
    ROUTE_WAIT,   // stand still for `count` ticks
};

struct RouteStep {
    RouteAction action;
    int32_t x, y;
    int32_t count;
    int32_t weapon;
};

// The moves of `ticks` ticks, in list order, for `players` players who follow routes[p] (each
// ended by ROUTE_END). A step that gets nowhere for a long time is given up, so that the moves
// always come to an end; the coverage of the recordings tells whether a route still arrives.
std::vector<MoveRec> routemoves(const RouteStep* const* routes, int players, int ticks);
