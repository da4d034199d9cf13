// Writes the seed corpus of the datagram fuzzer: reliable packets with acknowledgements, an
// out-of-band message, a ping, a full datagram and damaged ones, for a known and an unknown sender.
#include <string>

#include "fuzz/support/seedfile.h"
#include "net/datagram.h"

// Builds datagrams with the game's own writer and stores each twice, behind a first byte of 1 for
// a known sender or 0 for a stranger. Reliable packets are encoded one by one into a single
// datagram, which is sealed before its bytes are copied out.
static std::string bytes(const uint8_t *data, int32_t length) { return std::string(reinterpret_cast<const char *>(data), static_cast<size_t>(length)); }

// Packet k carries the bytes k, k+1 and so on, under sequence number firstsequence + k, which
// wraps at 16 bits.
static std::string reliable(int count, int32_t length, uint16_t firstsequence, bool acknowledged) {
    DatagramWriterRec writer;
    begindatagram(writer);
    uint8_t data[PACKETLIMIT], encoded[PACKETLIMIT + RELIABLEHEADER];
    for (int k = 0; k < count; k++) {
        for (int32_t i = 0; i < length; i++) data[i] = static_cast<uint8_t>(k + i);
        appendencoded(writer, encoded, encodereliable(0, static_cast<uint16_t>(firstsequence + k), data, length, encoded));
    }
    if (acknowledged) appendacknowledgement(writer, 0);
    return bytes(writer.bytes, sealdatagram(writer));
}

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    for (const char *sender : {"\1", "\0"}) {
        // The length of 1 matters for "\0", which would otherwise become an empty string and lose
        // its selector byte.
        const std::string prefix(sender, 1);
        const std::string tag = prefix[0] ? "known-" : "stranger-";
        writeseed(directory, (tag + "reliable").c_str(), prefix + reliable(3, 5, 0, true));
        // Sequence numbers 1 and 2 arrive without 0 before them.
        writeseed(directory, (tag + "outoforder").c_str(), prefix + reliable(2, 1, 1, false));
        writeseed(directory, (tag + "full").c_str(), prefix + reliable(4, 256, 0, true));
        uint8_t out[DATAGRAMLIMIT];
        const uint8_t message[3] = {0x20, 0, 0};
        writeseed(directory, (tag + "outofband").c_str(), prefix + bytes(out, writeoutofband(0, message, 1, out)));
        const uint8_t ping[5] = {1, 4, 3, 2, 1};
        writeseed(directory, (tag + "ping").c_str(), prefix + bytes(out, writeoutofband(SUBPACKET_CONTROL, ping, 5, out)));
        std::string damaged = reliable(2, 8, 0, true);
        // Flipped after sealing, so the checksum is not recomputed for the changed byte.
        damaged[8] = static_cast<char>(damaged[8] ^ 4);
        writeseed(directory, (tag + "badcrc").c_str(), prefix + damaged);
    }
    return 0;
}
