// The one non-blocking UDP socket of the transport.
#include "net/socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Moves datagrams between the transport and one UDP socket in batches. Outgoing ones gather in
// sendbatch, through socketqueue or through socketroom and socketcommit, and leave when a full
// batch needs room or socketsendbatch is called. Incoming ones fill receivebatch in one call, and
// the reader advances next until it meets count. Opening and closing empty both batches, so
// nothing queued for one socket goes out on another.
int netsocket = -1;
int32_t netport = DEFAULTNETPORT;
SocketBatchRec receivebatch;
SocketBatchRec sendbatch;

static void emptybatches() {
    receivebatch.count = receivebatch.next = 0;
    sendbatch.count = sendbatch.next = 0;
}

int opennetsocket() {
    emptybatches();
    if (netsocket < 0) netsocket = socket(AF_INET, SOCK_DGRAM, 0);
    if (netsocket < 0) return -1;
    const int flags = fcntl(netsocket, F_GETFL, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<uint16_t>(netport));
    if (flags < 0 || fcntl(netsocket, F_SETFL, flags | O_NONBLOCK) < 0 ||
        bind(netsocket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        closenetsocket();
        return -1;
    }
    // Port 0 asks the system for a free one; the names without a port use the one it gave.
    socklen_t length = sizeof local;
    if (netport == 0 && getsockname(netsocket, reinterpret_cast<sockaddr*>(&local), &length) == 0)
        netport = ntohs(local.sin_port);
    return 0;
}

void closenetsocket() {
    emptybatches();
    if (netsocket < 0) return;
    shutdown(netsocket, SHUT_RDWR);
    close(netsocket);
    netsocket = -1;
}

int32_t socketqueue(const NetAddress& to, const uint8_t* data, int32_t length) {
    // Checked before the copy, since socketcommit would refuse a bad length only after memcpy had
    // written it into the slot.
    if (to.kind != ADDRESS_IPV4 || length <= 0 || length > DATAGRAMLIMIT) return 1;
    int32_t refused = 0;
    std::memcpy(socketroom(&refused), data, static_cast<size_t>(length));
    return refused + socketcommit(to, length);
}

int32_t socketsendbatch() {
    const int32_t count = sendbatch.count;
    // Emptied before the sending, so the batch can be filled again even when the socket is closed
    // or refuses datagrams; a refused one is not retried.
    sendbatch.count = 0;
    if (netsocket < 0) return count;
    iovec vectors[SOCKETBATCH];
    mmsghdr messages[SOCKETBATCH];
    for (int32_t k = 0; k < count; k++) {
        vectors[k] = {sendbatch.bytes[k], static_cast<size_t>(sendbatch.lengths[k])};
        messages[k] = {};
        messages[k].msg_hdr.msg_name = &sendbatch.addresses[k].ipv4;
        messages[k].msg_hdr.msg_namelen = sizeof sendbatch.addresses[k].ipv4;
        messages[k].msg_hdr.msg_iov = &vectors[k];
        messages[k].msg_hdr.msg_iovlen = 1;
    }
    int32_t refused = 0;
    // The call stops at the first datagram the socket refuses; the rest go in the next one.
    for (int32_t k = 0; k < count;) {
        const int sent = sendmmsg(netsocket, messages + k, static_cast<unsigned>(count - k), 0);
        if (sent < 0 && errno == EINTR) continue;
        // The failure belongs to messages[k], the first not yet sent, so that one is counted and
        // passed over. With five queued and the third refused, the calls return 2, -1 and 2, and
        // refused ends at 1.
        if (sent <= 0) {
            refused++;
            k++;
            continue;
        }
        for (int m = 0; m < sent; m++) refused += messages[k + m].msg_len != static_cast<unsigned>(sendbatch.lengths[k + m]);
        k += sent;
    }
    return refused;
}

int32_t socketreceivebatch() {
    // Unread datagrams must not be overwritten, so 0 here does not mean that the socket is empty.
    if (receivebatch.next < receivebatch.count) return 0;
    receivebatch.count = receivebatch.next = 0;
    if (netsocket < 0) return 0;
    iovec vectors[SOCKETBATCH];
    mmsghdr messages[SOCKETBATCH];
    sockaddr_in senders[SOCKETBATCH];
    for (int k = 0; k < SOCKETBATCH; k++) {
        vectors[k] = {receivebatch.bytes[k], static_cast<size_t>(DATAGRAMLIMIT)};
        messages[k] = {};
        messages[k].msg_hdr.msg_name = &senders[k];
        messages[k].msg_hdr.msg_namelen = sizeof senders[k];
        messages[k].msg_hdr.msg_iov = &vectors[k];
        messages[k].msg_hdr.msg_iovlen = 1;
    }
    int got;
    do got = recvmmsg(netsocket, messages, SOCKETBATCH, MSG_DONTWAIT, nullptr);
    while (got < 0 && errno == EINTR);
    if (got <= 0) return 0;
    for (int k = 0; k < got; k++) {
        const bool cut = (messages[k].msg_hdr.msg_flags & MSG_TRUNC) != 0;
        // A cut datagram reports the same msg_len as one that just fits, so only the flag tells
        // them apart.
        receivebatch.lengths[k] = cut ? DATAGRAMLIMIT + 1 : static_cast<int32_t>(messages[k].msg_len);
        const bool ipv4 = messages[k].msg_hdr.msg_namelen >= sizeof senders[k] && senders[k].sin_family == AF_INET;
        receivebatch.addresses[k] = ipv4 ? addressfromsocket(senders[k]) : NetAddress{};
    }
    receivebatch.count = got;
    return got;
}

bool socketwait(int32_t milliseconds) {
    if (netsocket < 0) return false;
    pollfd waiting{netsocket, POLLIN, 0};
    // A signal makes poll return -1, so false can come before the time is up; a negative time
    // waits without limit.
    return poll(&waiting, 1, milliseconds) > 0;
}
