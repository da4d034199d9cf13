// The transport: reliable ordered packets to and from each player, and out-of-band messages to
// and from any address, over the one UDP socket.
#pragma once

#include <cstdint>

#include "net/address.h"
#include "net/datagram.h"
#include "net/inbox.h"
#include "net/ring.h"

extern bool networkon;             // the socket is open and the calls below work
extern PacketRingRec sendring;     // sent packets until acknowledged
extern PacketRingRec receivering;  // received packets until delivered
extern InboxRec netinbox;          // out-of-band messages until read
extern int32_t deliveryposition;   // the player whose packet was delivered last
extern int32_t lasttimerupdate;    // tickcount when the resend timers were last aged
extern uint16_t deliveryhold;      // bit p set: player p's packets wait (see holdpacket)
extern uint16_t deliveryready;     // bit p set: player p's next packet may have arrived; clear: it has not

// Starts the transport: an empty player list with the network on (the socket open at netport;
// "Network system initialization failed!" when it cannot be), or a one-player list with player
// 0 local when off. Every player's channel, the rings and the inbox start empty.
void startmultiplayer(bool on);
// Closes the socket, prints the statistics and leaves a one-player list with player 0 local.
void stopmultiplayer();
// Sends a reliable packet of 1 .. PACKETLIMIT bytes to player p, or with p = -1 to every
// listed player but the local one; players without a known address are skipped, and a packet
// that finds the window or the send ring full is refused and counted.
void transmitpacket(int p, const uint8_t* data, int32_t length);
// Whether transmitpacket(p, ..., length) would be stored for every target, none refused.
bool transmitfits(int p, int32_t length);
// Reads the waiting datagrams, then delivers the next packet of the first player after the one
// served last that has one: its length (0 when none) with the sender in *p and the data in
// `buffer` (PACKETLIMIT bytes). Then sends what is due.
int32_t receivepacket(int* p, uint8_t* buffer);
// receivepacket's delivery alone: the next packet among those already read, without reading the
// socket or sending. A caller that takes several packets at once reads before and flushes after.
int32_t takepacket(int* p, uint8_t* buffer);
// Gives back the packet receivepacket just delivered from player p: it is delivered again, and
// p's packets wait until the hold is released (deliveryhold = 0), while the others' go on.
void holdpacket(int p, const uint8_t* data, int32_t length);
// Sends an out-of-band message of 1 .. PACKETLIMIT bytes to any address.
void sendoutofband(const NetAddress& address, const uint8_t* data, int32_t length);
// Sends an out-of-band timing message.
void sendcontrol(const NetAddress& address, const uint8_t* data, int32_t length);
// Reads the waiting datagrams and takes the oldest out-of-band message: 1 with the sender,
// the data and *size set to its length; 0 when there is none; -1 when it is longer than *size
// (it is dropped). Then sends what is due.
int receiveoutofband(NetAddress* address, uint8_t* buffer, int32_t* size);

// Reads every datagram waiting on the socket.
void readdatagrams();
// Takes one datagram from `sender` apart and files what it carries: reliable packets of known
// players, out-of-band messages into the inbox, timing messages, acknowledgements. A datagram
// whose CRC or layout is wrong counts as an error and is ignored whole.
DatagramCheck acceptdatagram(const uint8_t* bytes, int32_t length, const NetAddress& sender);
// Ages the resend timers by the ticks since the last flush and sends every player what is due,
// all datagrams together.
void flushtransport();
