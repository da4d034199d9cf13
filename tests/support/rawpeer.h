// A bare UDP socket on loopback that plays the other machine in transport and join tests: it
// sends and reads datagrams written through the transport's own layout.
#pragma once

#include <cstdint>
#include <vector>

#include "net/address.h"
#include "net/datagram.h"

struct RawPeerRec {
    int socket = -1;
    NetAddress address{};  // where it listens
};

// Opens the socket on a free loopback port.
bool openrawpeer(RawPeerRec& peer);
void closerawpeer(RawPeerRec& peer);
// The transport's own address on loopback (netport).
NetAddress transportaddress();
void rawsend(const RawPeerRec& peer, const NetAddress& to, const uint8_t* bytes, int32_t length);
// Sends a datagram of reliable packets (sequence, data) and the acknowledgement when given.
void rawsendreliable(const RawPeerRec& peer, const NetAddress& to,
                     const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& packets, int32_t acknowledgement);
// Sends an out-of-band message.
void rawsendoutofband(const RawPeerRec& peer, const NetAddress& to, const std::vector<uint8_t>& data);
// Waits up to `milliseconds` for a datagram; its bytes, empty when none came.
std::vector<uint8_t> rawreceive(const RawPeerRec& peer, int32_t milliseconds);
