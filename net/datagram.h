// The datagram layout: CRC-32, the sub-packet count, the sub-packets and the acknowledgement.
//
//   offset 0  4 bytes  CRC-32 of every byte from offset 4 to the end (little-endian)
//          4  1 byte   number of sub-packets
//          5  ...      sub-packets: [flags][length - 1][sequence, 2 bytes, reliable only][data]
//   end - 2   2 bytes  acknowledgement: the next sequence the sender expects from the receiver
//                      (when there was room)
//
// An out-of-band datagram holds one out-of-band sub-packet and no acknowledgement.
#pragma once

#include <cstdint>

constexpr int32_t DATAGRAMLIMIT = 1061;       // bytes of one datagram
constexpr int32_t PACKETLIMIT = 256;          // data bytes of one packet
constexpr int32_t DATAGRAMHEADER = 5;         // CRC and count
constexpr int32_t DATAGRAMMINIMUM = 6;        // shorter ones are errors
constexpr int32_t ACKNOWLEDGEMENTBYTES = 2;
constexpr int32_t RELIABLEHEADER = 4;         // flags, length - 1, sequence
constexpr int32_t OUTOFBANDHEADER = 2;        // flags, length - 1
constexpr int SUBPACKETLIMIT = 255;           // the count is one byte

// Sub-packet flag bits.
constexpr uint8_t SUBPACKET_OUTOFBAND = 1;  // no sequence number
constexpr uint8_t SUBPACKET_CONTROL = 2;    // reliable: not for the game; out-of-band: timing

struct SubPacketRec {
    uint8_t flags;
    uint16_t sequence;    // reliable sub-packets only
    const uint8_t* data;  // into the datagram
    int32_t length;       // 1 .. PACKETLIMIT
};

// A datagram taken apart; the sub-packets point into the datagram's bytes.
struct DatagramRec {
    SubPacketRec subpackets[SUBPACKETLIMIT];
    int32_t count;
    bool acknowledged;  // the acknowledgement is present
    uint16_t acknowledgement;
};

enum DatagramCheck { DATAGRAM_VALID, DATAGRAM_SHORT, DATAGRAM_BADCRC, DATAGRAM_BADLAYOUT };

// Checks the CRC and the whole layout before anything is used: every sub-packet lies inside
// the datagram, and what follows them is nothing or exactly the acknowledgement.
DatagramCheck readdatagram(const uint8_t* bytes, int32_t length, DatagramRec* datagram);

// A datagram being written.
struct DatagramWriterRec {
    uint8_t bytes[DATAGRAMLIMIT];
    int32_t length;
    int32_t count;
};

void begindatagram(DatagramWriterRec& writer);
// Appends an encoded sub-packet; false (and nothing written) when it does not fit.
bool appendencoded(DatagramWriterRec& writer, const uint8_t* encoded, int32_t length);
// Appends the acknowledgement when 2 bytes still fit; true when it did.
bool appendacknowledgement(DatagramWriterRec& writer, uint16_t sequence);
// Writes the count and the CRC; the datagram's length.
int32_t sealdatagram(DatagramWriterRec& writer);
// Writes the CRC-32 of the bytes from offset 4 on into the datagram's first four.
void writedatagramcrc(uint8_t* bytes, uint32_t crc);

// Encodes a reliable sub-packet [flags][length - 1][sequence][data] into `out` (length + 4
// bytes); the encoded length, or 0 for a length outside 1 .. PACKETLIMIT.
int32_t encodereliable(uint8_t flags, uint16_t sequence, const uint8_t* data, int32_t length, uint8_t* out);
// Writes a whole out-of-band datagram [CRC][1][flags | 1][length - 1][data]; its length, or 0
// for a length outside 1 .. PACKETLIMIT.
int32_t writeoutofband(uint8_t flags, const uint8_t* data, int32_t length, uint8_t out[DATAGRAMLIMIT]);
