// The network game's state: this machine's role, the players wanted, the host, the start
// handshake, and the quit packet.
#pragma once

#include <cstdint>

#include "game/net/netscript.h"
#include "net/address.h"
#include "net/playerlist.h"

// Roles of this machine.
constexpr int32_t ROLE_NONE = -1;
constexpr int32_t ROLE_HOST = 0;
constexpr int32_t ROLE_ASKINGINFO = 1;  // joining: asking for the game's information
constexpr int32_t ROLE_ASKINGJOIN = 2;  // joining: asking to join
constexpr int32_t ROLE_ACCEPTED = 3;
constexpr int32_t ROLE_RUNNING = 4;

constexpr int32_t REQUESTTICKS = 140;  // a joiner repeats its request this often

extern int32_t netrole;
extern int32_t playerswanted;
extern char hostname[HOSTNAMELIMIT];  // the host a joiner joins
extern NetAddress hostaddress;        // and its address
extern int32_t nextidentifier;        // the host's next identifier to give
extern uint8_t readystate[MAXPLAYERS];  // the step of the start handshake each player reached

// Whether this is a network game and this machine is its master (the first player) or a slave.
bool isnetmaster();
bool isnetslave();
// Sends [0xFF, localplayer] to every other player.
void sendquitpacket();
// Waits until every machine has loaded the level: 0, or -1 when Escape was pressed.
int waitforready();
