// The in-game packet layouts.
#include "game/net/gamepackets.h"

#include <array>
#include <cstring>

// The bytes the fields of a packet 1's flags take, for each value of its five flag bits.
constexpr std::array<uint8_t, 32> FIELDBYTES = [] {
    // Counts the set bits of each flag value at compile time, since each flag of packet 1 stands
    // for one byte: flags 19 (binary 10011) need 3 bytes.
    std::array<uint8_t, 32> bytes{};
    for (uint32_t flags = 0; flags < 32; flags++)
        for (uint32_t bit = 1; bit < 32; bit <<= 1) bytes[flags] = static_cast<uint8_t>(bytes[flags] + ((flags & bit) != 0));
    return bytes;
}();

// Compares the buttons as a whole, so a change in either byte sends both. The slave's packet
// splits them instead, which is why writeslavemove does not use this.
static uint8_t changedfields(const MoveRec& now, const MoveRec& last) {
    uint8_t flags = 0;
    if (now.forward != last.forward) flags |= MOVEFIELD_FORWARD;
    if (now.strafe != last.strafe) flags |= MOVEFIELD_STRAFE;
    if (now.turn != last.turn) flags |= MOVEFIELD_TURN;
    if (now.buttons != last.buttons) flags |= MOVEFIELD_BUTTONS;
    return flags;
}

// Sends differences only, so sender and receiver must start from the same moves and every packet
// must be applied once and in order; otherwise unsent fields would keep different values on the
// two sides.
int32_t writemastermoves(const int16_t* order, int count, const MoveRec* moves, MoveRec* last,
                         const uint8_t* syncbytes, int32_t synccount, int32_t* syncused, uint8_t out[PACKETLIMIT]) {
    // Two players share a byte, rounded up: 3 players take 2 bytes, so their fields start at
    // offset 3.
    const int32_t nibblebytes = (count + 1) / 2;
    out[0] = PACKET_MASTERMOVES;
    // The nibbles are ORed in below, so their bytes must start at zero.
    std::memset(out + 1, 0, static_cast<size_t>(nibblebytes));
    int32_t at = 1 + nibblebytes;
    for (int k = 0; k < count; k++) {
        const int p = order[k];
        const uint8_t flags = changedfields(moves[p], last[p]);
        // An even place in the list takes the low nibble, an odd one the high: flags 1 for the
        // first player and 8 for the second give the byte 0x81.
        out[1 + k / 2] |= static_cast<uint8_t>(flags << (4 * (k & 1)));
        if (flags & MOVEFIELD_FORWARD) out[at++] = static_cast<uint8_t>(moves[p].forward);
        if (flags & MOVEFIELD_STRAFE) out[at++] = static_cast<uint8_t>(moves[p].strafe);
        if (flags & MOVEFIELD_TURN) out[at++] = static_cast<uint8_t>(moves[p].turn);
        if (flags & MOVEFIELD_BUTTONS) {
            out[at++] = static_cast<uint8_t>(moves[p].buttons);
            out[at++] = static_cast<uint8_t>(moves[p].buttons >> 8);
        }
        last[p] = moves[p];
    }
    // The moves come first and the sync bytes take what is left. Those that do not fit are not
    // reported in *syncused, so the caller can tell which remain.
    const int32_t room = PACKETLIMIT - at;
    const int32_t used = synccount < room ? synccount : room;
    if (used > 0) std::memcpy(out + at, syncbytes, static_cast<size_t>(used));
    *syncused = used > 0 ? used : 0;
    return at + *syncused;
}

// Works in two passes, first adding up the length the flags call for and then changing the moves,
// so a short packet leaves no player half updated. On false the sync outputs are not set either.
bool readmastermoves(const uint8_t* packet, int32_t length, const int16_t* order, int count, MoveRec* moves,
                     const uint8_t** syncbytes, int32_t* synccount) {
    const int32_t nibblebytes = (count + 1) / 2;
    int32_t at = 1 + nibblebytes;
    if (length < at) return false;
    // For 3 players of whom just the first changed, with flags 9, this starts at 3 and grows by 1
    // for forward and 2 for buttons, so the packet needs at least 6 bytes.
    int32_t needed = at;
    for (int k = 0; k < count; k++) {
        const uint8_t flags = static_cast<uint8_t>(packet[1 + k / 2] >> (4 * (k & 1)));
        needed += ((flags & MOVEFIELD_FORWARD) != 0) + ((flags & MOVEFIELD_STRAFE) != 0) +
                  ((flags & MOVEFIELD_TURN) != 0) + ((flags & MOVEFIELD_BUTTONS) != 0) * 2;
    }
    if (needed > length) return false;
    for (int k = 0; k < count; k++) {
        // Fields without a flag keep the value of the player's previous move, so moves must still
        // hold it on entry.
        MoveRec& move = moves[order[k]];
        const uint8_t flags = static_cast<uint8_t>(packet[1 + k / 2] >> (4 * (k & 1)));
        if (flags & MOVEFIELD_FORWARD) move.forward = static_cast<int8_t>(packet[at++]);
        if (flags & MOVEFIELD_STRAFE) move.strafe = static_cast<int8_t>(packet[at++]);
        if (flags & MOVEFIELD_TURN) move.turn = static_cast<int8_t>(packet[at++]);
        if (flags & MOVEFIELD_BUTTONS) {
            move.buttons = static_cast<uint16_t>(packet[at] | packet[at + 1] << 8);
            at += 2;
        }
    }
    *syncbytes = packet + at;
    *synccount = length - at;
    // The sync bytes are a pointer into the packet, not a copy, and last only as long as its
    // buffer.
    return true;
}

// The fields are written from offset 2 while the flags are still being gathered; the two header
// bytes are filled in at the end. An unchanged move gives a packet of 2 bytes.
int32_t writeslavemove(const MoveRec& move, MoveRec* last, uint8_t out[PACKETLIMIT]) {
    uint8_t flags = 0;
    int32_t at = 2;
    if (move.forward != last->forward) {
        flags |= MOVEFIELD_FORWARD;
        out[at++] = static_cast<uint8_t>(move.forward);
    }
    if (move.strafe != last->strafe) {
        flags |= MOVEFIELD_STRAFE;
        out[at++] = static_cast<uint8_t>(move.strafe);
    }
    if (move.turn != last->turn) {
        flags |= MOVEFIELD_TURN;
        out[at++] = static_cast<uint8_t>(move.turn);
    }
    // Each half of the buttons has its own flag: going from 0x0101 to 0x0201 sends just the high
    // byte, with flags 16 and a length of 3.
    if ((move.buttons & 0xFF) != (last->buttons & 0xFF)) {
        flags |= SLAVEFIELD_BUTTONSLOW;
        out[at++] = static_cast<uint8_t>(move.buttons);
    }
    if ((move.buttons >> 8) != (last->buttons >> 8)) {
        flags |= SLAVEFIELD_BUTTONSHIGH;
        out[at++] = static_cast<uint8_t>(move.buttons >> 8);
    }
    out[0] = PACKET_SLAVEMOVE;
    out[1] = flags;
    *last = move;
    return at;
}

bool readslavemove(const uint8_t* packet, int32_t length, MoveRec* move) {
    if (length < 2) return false;
    const uint8_t flags = packet[1];
    // Only the five low flag bits count; higher ones are ignored. The check comes before the first
    // field is stored, so a short packet leaves the move as it was.
    if (2 + FIELDBYTES[flags & 31] > length) return false;
    int32_t at = 2;
    if (flags & MOVEFIELD_FORWARD) move->forward = static_cast<int8_t>(packet[at++]);
    if (flags & MOVEFIELD_STRAFE) move->strafe = static_cast<int8_t>(packet[at++]);
    if (flags & MOVEFIELD_TURN) move->turn = static_cast<int8_t>(packet[at++]);
    // Replaces one half and keeps the other, which the slave did not send because it had not
    // changed.
    if (flags & SLAVEFIELD_BUTTONSLOW) move->buttons = static_cast<uint16_t>((move->buttons & 0xFF00) | packet[at++]);
    if (flags & SLAVEFIELD_BUTTONSHIGH) move->buttons = static_cast<uint16_t>((move->buttons & 0x00FF) | packet[at++] << 8);
    return true;
}

void writeaddressbytes(const NetAddress& address, uint8_t out[6]) {
    std::memset(out, 0, 6);
    if (address.kind != ADDRESS_IPV4) return;
    // Address and port are copied as raw bytes because the socket structure already holds them in
    // network order.
    std::memcpy(out, &address.ipv4.sin_addr.s_addr, 4);
    std::memcpy(out + 4, &address.ipv4.sin_port, 2);
}

NetAddress readaddressbytes(const uint8_t bytes[6]) {
    sockaddr_in socketaddress{};
    socketaddress.sin_family = AF_INET;
    std::memcpy(&socketaddress.sin_addr.s_addr, bytes, 4);
    std::memcpy(&socketaddress.sin_port, bytes + 4, 2);
    // A zero address or a zero port alone is enough to read as no address, which matches the zeros
    // written for kinds other than IPv4.
    if (socketaddress.sin_addr.s_addr == 0 || socketaddress.sin_port == 0) return NetAddress{};
    return addressfromsocket(socketaddress);
}

int32_t writeplayerjoined(int32_t identifier, const NetAddress& address, uint8_t out[PACKETLIMIT]) {
    out[0] = PACKET_PLAYERJOINED;
    // Two bytes carry the low 16 bits of the identifier, so it comes back as 0 to 65535.
    out[1] = static_cast<uint8_t>(identifier);
    out[2] = static_cast<uint8_t>(identifier >> 8);
    writeaddressbytes(address, out + 3);
    return PLAYERJOINEDLENGTH;
}

bool readplayerjoined(const uint8_t* packet, int32_t length, int32_t* identifier, NetAddress* address) {
    // Lengths 3 to 8 are accepted with the identifier alone; a partly present address counts as
    // none.
    if (length < 3) return false;
    *identifier = packet[1] | packet[2] << 8;
    *address = length >= PLAYERJOINEDLENGTH ? readaddressbytes(packet + 3) : NetAddress{};
    return true;
}
