// The one non-blocking UDP socket of the transport.
#include "net/socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

int netsocket = -1;
int32_t netport = DEFAULTNETPORT;

int opennetsocket() {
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
    if (netsocket < 0) return;
    shutdown(netsocket, SHUT_RDWR);
    close(netsocket);
    netsocket = -1;
}

bool socketsend(const NetAddress& to, const uint8_t* data, int32_t length) {
    if (netsocket < 0 || to.kind != ADDRESS_IPV4 || length <= 0) return false;
    const ssize_t sent = sendto(netsocket, data, static_cast<size_t>(length), 0,
                                reinterpret_cast<const sockaddr*>(&to.ipv4), sizeof to.ipv4);
    return sent == length;
}

int32_t socketreceive(uint8_t* buffer, int32_t size, NetAddress* from) {
    if (netsocket < 0 || size <= 0) return -1;
    sockaddr_in sender{};
    socklen_t senderlength = sizeof sender;
    for (;;) {
        const ssize_t got = recvfrom(netsocket, buffer, static_cast<size_t>(size), MSG_TRUNC,
                                     reinterpret_cast<sockaddr*>(&sender), &senderlength);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        *from = sender.sin_family == AF_INET ? addressfromsocket(sender) : NetAddress{};
        return got > size ? size + 1 : static_cast<int32_t>(got);
    }
}

bool socketwait(int32_t milliseconds) {
    if (netsocket < 0) return false;
    pollfd waiting{netsocket, POLLIN, 0};
    return poll(&waiting, 1, milliseconds) > 0;
}
