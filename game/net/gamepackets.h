// The in-game packets, carried by the reliable channel (numbers little-endian):
//
//   0     [0][flag nibbles][changed fields][sync bytes]   master -> every slave, once per move
//   1     [1][flags][changed fields]                       slave -> master, once per move
//   2     [2][text]                                        a chat line
//   3     [3]                                              play "getstuff.wav"
//   5     [5][step]                                        start handshake, step 1 or 2
//   6     [6][identifier, 2 bytes][address, 4][port, 2]    host -> players: a player joined
//   0xFF  [0xFF][player]                                   the sender quits
//
// Packet 0: one nibble per player in list order (the first player in the low nibble of the first
// byte): bit 0 forward changed, bit 1 strafe, bit 2 turn, bit 3 buttons; then for each player in
// list order its changed fields, forward, strafe and turn one byte each and buttons two. Packet 1:
// flags bit 0 forward, 1 strafe, 2 turn, 3 buttons' low byte, 4 buttons' high byte, then those
// bytes in that order. The address of packet 6 (network order) may be left out (no address).
#pragma once

#include <cstdint>

#include "game/player/moves.h"
#include "net/address.h"
#include "net/datagram.h"

constexpr uint8_t PACKET_MASTERMOVES = 0;
constexpr uint8_t PACKET_SLAVEMOVE = 1;
constexpr uint8_t PACKET_CHAT = 2;
constexpr uint8_t PACKET_SOUND = 3;
constexpr uint8_t PACKET_READY = 5;
constexpr uint8_t PACKET_PLAYERJOINED = 6;
constexpr uint8_t PACKET_QUIT = 0xFF;

constexpr uint8_t MOVEFIELD_FORWARD = 1, MOVEFIELD_STRAFE = 2, MOVEFIELD_TURN = 4, MOVEFIELD_BUTTONS = 8;
constexpr uint8_t SLAVEFIELD_BUTTONSLOW = 8, SLAVEFIELD_BUTTONSHIGH = 16;
constexpr int32_t PLAYERJOINEDLENGTH = 9;  // with the address; 3 without

// Writes packet 0 for the `count` players of `order`: their moves against `last` (which then
// holds the moves), then as many of `syncbytes` as fit. The packet's length; *syncused says how
// many sync bytes went in.
int32_t writemastermoves(const int16_t* order, int count, const MoveRec* moves, MoveRec* last,
                         const uint8_t* syncbytes, int32_t synccount, int32_t* syncused, uint8_t out[PACKETLIMIT]);
// Reads packet 0 into `moves` of the `count` players of `order`; the sync bytes are the rest.
// False (and no move changed) when the packet is shorter than its flags say.
bool readmastermoves(const uint8_t* packet, int32_t length, const int16_t* order, int count, MoveRec* moves,
                     const uint8_t** syncbytes, int32_t* synccount);
// Writes packet 1: the fields of `move` that differ from `last` (which then holds `move`).
int32_t writeslavemove(const MoveRec& move, MoveRec* last, uint8_t out[PACKETLIMIT]);
// Reads packet 1 into `move`; false (and `move` unchanged) when it is shorter than its flags say.
bool readslavemove(const uint8_t* packet, int32_t length, MoveRec* move);
int32_t writeplayerjoined(int32_t identifier, const NetAddress& address, uint8_t out[PACKETLIMIT]);
// False for a packet too short for its identifier; the address is of kind none when absent.
bool readplayerjoined(const uint8_t* packet, int32_t length, int32_t* identifier, NetAddress* address);
// The address and port of an IPv4 address in 6 bytes (network order), and back; zeros for none.
void writeaddressbytes(const NetAddress& address, uint8_t out[6]);
NetAddress readaddressbytes(const uint8_t bytes[6]);
