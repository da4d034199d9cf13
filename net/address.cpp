// Network addresses: name lookup and text.
#include "net/address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>

#include "console/osd.h"
#include "net/socket.h"

// Turns host text into IPv4 address records and records back into text. A lookup first splits off
// an optional port, then asks the system resolver, and copies the answer into a zeroed record
// through the same helper the loopback address uses. Inside a record the port and address stay in
// network order; only the entry and text functions convert.
constexpr int HOSTTEXTLIMIT = 256;  // characters of a host name looked up, terminator included

void formataddress(const NetAddress& address, char* text, int32_t size) {
    if (size <= 0) return;
    if (address.kind != ADDRESS_IPV4) {
        std::snprintf(text, static_cast<size_t>(size), "Invalid");
        return;
    }
    // Starts as an empty string, so the text below is still terminated if the conversion writes
    // nothing.
    char dotted[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address.ipv4.sin_addr, dotted, sizeof dotted);
    std::snprintf(text, static_cast<size_t>(size), "%s:%d", dotted, ntohs(address.ipv4.sin_port));
}

NetAddress addressfromsocket(const sockaddr_in& socketaddress) {
    NetAddress address{};
    address.kind = ADDRESS_IPV4;
    address.ipv4.sin_family = AF_INET;
    address.ipv4.sin_port = socketaddress.sin_port;
    address.ipv4.sin_addr = socketaddress.sin_addr;
    return address;
}

NetAddress loopbackat(int32_t port) {
    sockaddr_in socketaddress{};
    socketaddress.sin_family = AF_INET;
    socketaddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The cast keeps the low 16 bits, so 65537 would become port 1.
    socketaddress.sin_port = htons(static_cast<uint16_t>(port));
    return addressfromsocket(socketaddress);
}

// The port after the last colon when all of the rest is a usable port number, else -1.
static int32_t trailingport(const char* colon) {
    const char* digits = colon + 1;
    if (*digits == '\0') return -1;
    int32_t port = 0;
    for (const char* c = digits; *c; c++) {
        if (*c < '0' || *c > '9') return -1;
        port = port * 10 + (*c - '0');
        // Checked after every digit, so the value never passes 655359 and a long run of digits
        // cannot overflow.
        if (port > 65535) return -1;
    }
    return port > 0 ? port : -1;
}

int resolvehost(const char* text, NetAddress* address) {
    if (!text || !address) return -1;
    char host[HOSTTEXTLIMIT];
    std::snprintf(host, sizeof host, "%s", text);
    int32_t port = netport;
    if (char* colon = std::strrchr(host, ':')) {
        // A suffix that is no usable port stays part of the name: "host:0" is looked up whole,
        // with the current port.
        const int32_t given = trailingport(colon);
        if (given > 0) {
            port = given;
            *colon = '\0';
        }
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One socket type keeps the resolver from listing each address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(host, nullptr, &hints, &found);
    if (result != 0) {
        const char* reason = nullptr;
        switch (result) {
        case EAI_NONAME: reason = "Host not found"; break;
        case EAI_AGAIN: reason = "Temporary name server error"; break;
        case EAI_FAIL: reason = "Unrecoverable error"; break;
#ifdef EAI_NODATA
        case EAI_NODATA: reason = "No address for this hostname"; break;
#endif
#ifdef EAI_ADDRFAMILY
        case EAI_ADDRFAMILY: reason = "No address for this hostname"; break;
#endif
        default: break;
        }
        if (reason) OSD_PrintText("Name resolution error: %s: %s\n", host, reason);
        return -1;
    }
    *address = {};
    if (found && found->ai_family == AF_INET && found->ai_addrlen >= sizeof(sockaddr_in)) {
        sockaddr_in ipv4;
        std::memcpy(&ipv4, found->ai_addr, sizeof ipv4);
        *address = addressfromsocket(ipv4);
        // The lookup was given no service, so the port has to be filled in here.
        address->ipv4.sin_port = htons(static_cast<uint16_t>(port));
    }
    freeaddrinfo(found);
    return 0;
}
