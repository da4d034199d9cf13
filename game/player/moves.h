// Moves: one player's input for one tick, and the queues that carry them from sampling to the ticks.
#pragma once

#include <cstdint>

#include "game/player/players.h"

// One player's input for one tick; 6 bytes in this order.
struct MoveRec {
    int8_t forward;  // + forward, - backward
    int8_t strafe;   // + to the left
    int8_t turn;     // + clockwise (angle grows)
    uint8_t spare;   // always 0
    uint16_t buttons;
};
static_assert(sizeof(MoveRec) == 6);

// `buttons` bits.
constexpr uint16_t BUTTON_RISE = 0x0001;      // jump, or fly up
constexpr uint16_t BUTTON_SINK = 0x0002;      // crouch, or fly down
constexpr uint16_t BUTTON_LOOKUP = 0x0004;
constexpr uint16_t BUTTON_LOOKDOWN = 0x0008;
constexpr uint16_t BUTTON_ZOOMIN = 0x0010;    // overhead map
constexpr uint16_t BUTTON_ZOOMOUT = 0x0020;
constexpr uint16_t BUTTON_RUN = 0x0100;
constexpr uint16_t BUTTON_CLAIMMASTER = 0x0200;
constexpr uint16_t BUTTON_USE = 0x0400;
constexpr uint16_t BUTTON_FIRE = 0x0800;
constexpr uint16_t BUTTON_VIEWMODE = 0x1000;
constexpr uint16_t BUTTON_WEAPONMASK = 0xE000;  // selected weapon 0..7
constexpr int BUTTON_WEAPONSHIFT = 13;

constexpr int MOVEQUEUEDEPTH = 256;  // queued moves per player; positions are taken modulo this

extern MoveRec localmove;                        // just read from this machine's controls
extern MoveRec lastsentmove;                     // local move last sent over the network
extern MoveRec secondlocalmove;                  // move of the second player on this machine
extern MoveRec playermove[MAXPLAYERS];           // each player's newest sampled move, next to queue
extern MoveRec tickmove[MAXPLAYERS];             // each player's move for the tick being run
extern MoveRec lastbroadcastmove[MAXPLAYERS];    // the master's last broadcast per player
extern MoveRec movequeue[MOVEQUEUEDEPTH][MAXPLAYERS];  // ring of queued moves, [position][player]
extern int32_t movequeuefill[MAXPLAYERS];        // moves queued per player, modulo MOVEQUEUEDEPTH
extern int32_t movequeueplay;                    // moves consumed by the ticks, modulo MOVEQUEUEDEPTH

// Stamps lastsampletick with tickcount and appends playermove[p] to the queue of every listed player p.
void queueplayermoves();

// Takes the move at movequeueplay of every listed player into tickmove, then advances movequeueplay.
void takeplayermoves();
