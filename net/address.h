// Network addresses: the record the transport keeps per player, name lookup, comparison and text.
#pragma once

#include <netinet/in.h>

#include <cstdint>

constexpr int16_t ADDRESS_NONE = 0;  // a player whose address this machine does not know
constexpr int16_t ADDRESS_IPV4 = 1;

// A kind, then an IPv4 socket address as the socket calls take it (port and address in network
// order, the rest zero).
struct NetAddress {
    int16_t kind;
    sockaddr_in ipv4;
};

// True when both have the same nonzero kind and, for IPv4, the same address and port. Inline:
// every datagram that arrives is looked up among the players with it.
inline bool sameaddress(const NetAddress& a, const NetAddress& b) {
    return a.kind == ADDRESS_IPV4 && b.kind == ADDRESS_IPV4 && a.ipv4.sin_addr.s_addr == b.ipv4.sin_addr.s_addr &&
           a.ipv4.sin_port == b.ipv4.sin_port;
}
// The address and port of an IPv4 address as one number, which equals another address's exactly
// when sameaddress holds; 0 for an address of no known kind.
inline uint64_t addresskey(const NetAddress& a) {
    if (a.kind != ADDRESS_IPV4) return 0;
    return uint64_t{1} << 48 | uint64_t{a.ipv4.sin_addr.s_addr} << 16 | a.ipv4.sin_port;
}
// "%s:%d" with the dotted address and the port, or "Invalid" for an address of no known kind.
void formataddress(const NetAddress& address, char* text, int32_t size);
// Looks up "name" or "name:port" (the port is used only when everything after the last colon
// is a number from 1 to 65535; otherwise the transport's current port is). A failed lookup
// prints the name service's reason and returns -1; 0 with the address filled.
int resolvehost(const char* text, NetAddress* address);
// The address of an IPv4 socket address as the socket calls return it.
NetAddress addressfromsocket(const sockaddr_in& socketaddress);
// This machine's loopback address at `port` (host order).
NetAddress loopbackat(int32_t port);
