// The join messages, sent out of band before a joiner is a player (first byte the type):
//
//   0x10  [0x10][protocol version 0]                                joiner, asking for the game
//   0x11  [0x11]                                                    host: another protocol version
//   0x12  [0x12]                                                    host: not running a game
//   0x13  [0x13]["Halvoric"][players wanted][n][map name, n bytes]  host: the game's information
//   0x20  [0x20]                                                    joiner, asking to join
//   0x21  [0x21]                                                    host: the game has started
//   0x22  [0x22][identifier, 2][k][k identifiers, 2 each][k addresses, 6 each]
//                                                                   host: accepted
//   0x23  [0x23]                                                    host: the game is full
//
// The accepted joiner's k fellow players come with their addresses (IPv4 and port, network
// order; zeros when the host knows none), so that every machine can reach every other one.
#pragma once

#include <cstdint>

#include "net/address.h"
#include "net/datagram.h"
#include "net/playerlist.h"

constexpr uint8_t MSG_CMD_GETGAMEINFO = 0x10;
constexpr uint8_t MSG_RSP_BADPROTO = 0x11;
constexpr uint8_t MSG_RSP_NOTRUNNING = 0x12;
constexpr uint8_t MSG_RSP_GAMEINFO = 0x13;
constexpr uint8_t MSG_CMD_JOINGAME = 0x20;
constexpr uint8_t MSG_RSP_GAMEINPROG = 0x21;
constexpr uint8_t MSG_RSP_JOINACCEPTED = 0x22;
constexpr uint8_t MSG_RSP_GAMEFULL = 0x23;

constexpr uint8_t JOINPROTOCOLVERSION = 0;
constexpr int32_t GAMENAMEBYTES = 8;
constexpr int32_t GAMEINFOMAPLIMIT = 79;  // map name bytes, as the map name holds them

struct GameInfoRec {
    char gamename[GAMENAMEBYTES];  // not terminated
    int32_t playerswanted;
    char mapname[GAMEINFOMAPLIMIT + 1];
};

struct JoinAcceptedRec {
    int32_t identifier;
    int32_t othercount;  // k
    int32_t others[MAXPLAYERS];
    NetAddress addresses[MAXPLAYERS];
};

int32_t writegameinfo(const char* gamename, int32_t playerswanted, const char* mapname, uint8_t out[PACKETLIMIT]);
// False for a message shorter than its map name's length says, or a name with a NUL in it.
bool readgameinfo(const uint8_t* message, int32_t length, GameInfoRec* info);
int32_t writejoinaccepted(const JoinAcceptedRec& accepted, uint8_t out[PACKETLIMIT]);
// False for a message shorter than its count says or with more fellow players than slots.
bool readjoinaccepted(const uint8_t* message, int32_t length, JoinAcceptedRec* accepted);
