// The datagram layout: reading with every length checked, and writing.
#include "net/datagram.h"

#include <cstring>

#include "pictures/crc32.h"

// Takes a received datagram apart and puts outgoing ones together, with a CRC-32 in the first four
// bytes over what follows them. A datagram of reliable packets is built in a DatagramWriterRec:
// begindatagram, then appendencoded for sub-packets laid out by encodereliable, then perhaps
// appendacknowledgement, and sealdatagram last. The acknowledgement has to come after the
// sub-packets, because readdatagram knows it only as the two bytes left over behind them.
// writeoutofband needs no writer and fills its buffer in one call.
static uint32_t readlong(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

static void writelong(uint8_t* p, uint32_t value) {
    for (int k = 0; k < 4; k++) p[k] = static_cast<uint8_t>(value >> (8 * k));
}

DatagramCheck readdatagram(const uint8_t* bytes, int32_t length, DatagramRec* datagram) {
    datagram->count = 0;
    datagram->acknowledged = false;
    if (length < DATAGRAMMINIMUM || length > DATAGRAMLIMIT) return DATAGRAM_SHORT;
    // The length check comes first: it leaves at least two bytes behind the CRC, so the count at
    // offset 4 is there to read.
    if (crc32(bytes + 4, static_cast<size_t>(length - 4)) != readlong(bytes)) return DATAGRAM_BADCRC;
    const int32_t count = bytes[4];
    int32_t at = DATAGRAMHEADER;
    for (int32_t k = 0; k < count; k++) {
        if (at + OUTOFBANDHEADER > length) return DATAGRAM_BADLAYOUT;
        SubPacketRec& sub = datagram->subpackets[k];
        sub.flags = bytes[at];
        sub.length = bytes[at + 1] + 1;
        sub.sequence = 0;
        at += OUTOFBANDHEADER;
        if ((sub.flags & SUBPACKET_OUTOFBAND) == 0) {
            if (at + 2 > length) return DATAGRAM_BADLAYOUT;
            sub.sequence = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
            at += 2;
        }
        if (sub.length > length - at) return DATAGRAM_BADLAYOUT;
        sub.data = bytes + at;
        at += sub.length;
    }
    const int32_t rest = length - at;
    // One reliable sub-packet with 3 data bytes ends at 5 + 4 + 3 = 12: a length of 12 has no
    // acknowledgement, 14 has one, and 13 is refused.
    if (rest != 0 && rest != ACKNOWLEDGEMENTBYTES) return DATAGRAM_BADLAYOUT;
    // Set only now, so that a refused datagram shows a count of 0 even when some sub-packets were
    // already filled in.
    datagram->count = count;
    if (rest == ACKNOWLEDGEMENTBYTES) {
        datagram->acknowledged = true;
        datagram->acknowledgement = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
    }
    return DATAGRAM_VALID;
}

void begindatagram(DatagramWriterRec& writer) {
    writer.length = DATAGRAMHEADER;
    writer.count = 0;
}

bool appendencoded(DatagramWriterRec& writer, const uint8_t* encoded, int32_t length) {
    if (writer.count >= SUBPACKETLIMIT || length > DATAGRAMLIMIT - writer.length) return false;
    std::memcpy(writer.bytes + writer.length, encoded, static_cast<size_t>(length));
    writer.length += length;
    writer.count++;
    return true;
}

bool appendacknowledgement(DatagramWriterRec& writer, uint16_t sequence) {
    if (ACKNOWLEDGEMENTBYTES > DATAGRAMLIMIT - writer.length) return false;
    writer.bytes[writer.length] = static_cast<uint8_t>(sequence);
    writer.bytes[writer.length + 1] = static_cast<uint8_t>(sequence >> 8);
    writer.length += ACKNOWLEDGEMENTBYTES;
    return true;
}

void writedatagramcrc(uint8_t* bytes, uint32_t crc) { writelong(bytes, crc); }

int32_t sealdatagram(DatagramWriterRec& writer) {
    // The count has to be in place before the CRC is taken, since the CRC covers it.
    writer.bytes[4] = static_cast<uint8_t>(writer.count);
    writelong(writer.bytes, crc32(writer.bytes + 4, static_cast<size_t>(writer.length - 4)));
    return writer.length;
}

int32_t encodereliable(uint8_t flags, uint16_t sequence, const uint8_t* data, int32_t length, uint8_t* out) {
    if (length < 1 || length > PACKETLIMIT) return 0;
    // With the out-of-band bit set, the reader would look for no sequence and take its two bytes
    // as the start of the data.
    out[0] = static_cast<uint8_t>(flags & ~SUBPACKET_OUTOFBAND);
    out[1] = static_cast<uint8_t>(length - 1);
    out[2] = static_cast<uint8_t>(sequence);
    out[3] = static_cast<uint8_t>(sequence >> 8);
    std::memcpy(out + RELIABLEHEADER, data, static_cast<size_t>(length));
    return length + RELIABLEHEADER;
}

int32_t writeoutofband(uint8_t flags, const uint8_t* data, int32_t length, uint8_t out[DATAGRAMLIMIT]) {
    if (length < 1 || length > PACKETLIMIT) return 0;
    out[4] = 1;
    out[5] = static_cast<uint8_t>(flags | SUBPACKET_OUTOFBAND);
    out[6] = static_cast<uint8_t>(length - 1);
    std::memcpy(out + 7, data, static_cast<size_t>(length));
    const int32_t total = DATAGRAMHEADER + OUTOFBANDHEADER + length;
    writelong(out, crc32(out + 4, static_cast<size_t>(total - 4)));
    return total;
}
