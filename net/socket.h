// The one non-blocking UDP socket of the transport, and the batches its datagrams come and go in.
#pragma once

#include <cstdint>

#include "net/address.h"
#include "net/datagram.h"
#include "net/inbox.h"

constexpr int32_t DEFAULTNETPORT = 19014;
// Datagrams taken from or given to the socket in one call: a 16-player master's traffic of one
// move, and as many as the inbox holds.
constexpr int SOCKETBATCH = INBOXENTRIES;

extern int netsocket;      // the socket, -1 while closed
extern int32_t netport;    // the UDP port the socket is bound to and names without a port use

// Datagrams that go to or came from the socket together.
struct SocketBatchRec {
    uint8_t bytes[SOCKETBATCH][DATAGRAMLIMIT + 1];
    int32_t lengths[SOCKETBATCH];       // a received one cut at DATAGRAMLIMIT has DATAGRAMLIMIT + 1
    NetAddress addresses[SOCKETBATCH];  // senders of received datagrams, targets of sent ones
    int32_t count;
    int32_t next;  // received: the first not yet read
};

extern SocketBatchRec receivebatch;  // taken from the socket, read from `next` on
extern SocketBatchRec sendbatch;     // queued, sent by socketsendbatch

// Creates the socket if there is none, makes it non-blocking and binds it to every local
// address at netport. 0, or -1 with the socket closed again. Both batches start empty.
int opennetsocket();
// Shuts the socket down in both directions and closes it; both batches are emptied.
void closenetsocket();
// Queues a datagram of 1 .. DATAGRAMLIMIT bytes in sendbatch, sending the batch first when it is
// full; the number of datagrams the socket refused on the way (a datagram of another length or
// to an address of no known kind is refused too).
int32_t socketqueue(const NetAddress& to, const uint8_t* data, int32_t length);
// Sends every queued datagram in as few calls as the socket takes them and empties the batch;
// the number the socket refused (all of them while it is closed).
int32_t socketsendbatch();
// Once receivebatch is read to its end, fills it with the datagrams waiting on the socket, up to
// SOCKETBATCH, in one call: how many it took (0 when none waited). Fewer than SOCKETBATCH means
// the socket had no more.
int32_t socketreceivebatch();
// Waits up to `milliseconds` for a datagram to arrive; true when one waits.
bool socketwait(int32_t milliseconds);
// Where the next queued datagram is to be written (DATAGRAMLIMIT bytes), the batch sent first
// when it is full; *refused counts the datagrams the socket refused on the way.
inline uint8_t* socketroom(int32_t* refused) {
    if (sendbatch.count == SOCKETBATCH) *refused += socketsendbatch();
    return sendbatch.bytes[sendbatch.count];
}
// Queues the datagram of 1 .. DATAGRAMLIMIT bytes written at socketroom; 1 when it is refused
// (another length, or an address of no known kind), else 0.
inline int32_t socketcommit(const NetAddress& to, int32_t length) {
    if (to.kind != ADDRESS_IPV4 || length <= 0 || length > DATAGRAMLIMIT || sendbatch.count == SOCKETBATCH) return 1;
    const int32_t k = sendbatch.count++;
    sendbatch.lengths[k] = length;
    sendbatch.addresses[k] = to;
    return 0;
}
