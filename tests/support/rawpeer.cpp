// A bare UDP socket on loopback that plays the other machine.
#include "tests/support/rawpeer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/socket.h"

// Plays the far end of a connection from a plain socket. Reliable and out-of-band messages are
// encoded with the transport's own functions and leave through the same raw send as arbitrary
// bytes, so a test picks the sequence numbers and acknowledgements itself. The peer must be opened
// before it sends or receives, and closing it resets the socket to -1, so a second close does
// nothing.
bool openrawpeer(RawPeerRec& peer) {
    peer.socket = socket(AF_INET, SOCK_DGRAM, 0);
    if (peer.socket < 0) return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    // The port was left at 0, so bind picks a free one and getsockname writes it back into local
    // for the address stored below.
    if (bind(peer.socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(peer.socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return false;
    peer.address = addressfromsocket(local);
    return true;
}

void closerawpeer(RawPeerRec& peer) {
    if (peer.socket >= 0) close(peer.socket);
    peer.socket = -1;
}

NetAddress transportaddress() { return loopbackat(netport); }

void rawsend(const RawPeerRec& peer, const NetAddress& to, const uint8_t* bytes, int32_t length) {
    sendto(peer.socket, bytes, static_cast<size_t>(length), 0, reinterpret_cast<const sockaddr*>(&to.ipv4),
           sizeof to.ipv4);
}

void rawsendreliable(const RawPeerRec& peer, const NetAddress& to,
                     const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& packets, int32_t acknowledgement) {
    DatagramWriterRec writer;
    begindatagram(writer);
    for (const auto& [sequence, data] : packets) {
        uint8_t encoded[PACKETLIMIT + RELIABLEHEADER];
        const int32_t length = encodereliable(0, sequence, data.data(), static_cast<int32_t>(data.size()), encoded);
        appendencoded(writer, encoded, length);
    }
    // A negative value leaves the acknowledgement out; 0 is an ordinary sequence number and is
    // sent.
    if (acknowledgement >= 0) appendacknowledgement(writer, static_cast<uint16_t>(acknowledgement));
    rawsend(peer, to, writer.bytes, sealdatagram(writer));
}

void rawsendoutofband(const RawPeerRec& peer, const NetAddress& to, const std::vector<uint8_t>& data) {
    uint8_t bytes[DATAGRAMLIMIT];
    const int32_t length = writeoutofband(0, data.data(), static_cast<int32_t>(data.size()), bytes);
    rawsend(peer, to, bytes, length);
}

std::vector<uint8_t> rawreceive(const RawPeerRec& peer, int32_t milliseconds) {
    pollfd waiting{peer.socket, POLLIN, 0};
    if (poll(&waiting, 1, milliseconds) <= 0) return {};
    // With one byte more than the limit, an oversized datagram comes back longer than
    // DATAGRAMLIMIT instead of looking like one that just fits.
    std::vector<uint8_t> bytes(DATAGRAMLIMIT + 1);
    const ssize_t got = recv(peer.socket, bytes.data(), bytes.size(), 0);
    // A failed receive and an empty datagram both give an empty result, the same as a timeout.
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}
