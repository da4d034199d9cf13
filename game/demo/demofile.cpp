// Encoding and checking recorded-game files.
#include "game/demo/demofile.h"

#include <cstring>

#include "pictures/crc32.h"
#include "resources/groupfiles.h"

namespace {

// Converts a recorded game to and from one block of bytes: a header, the moves and a closing
// CRC-32. Numbers are written byte by byte, low byte first, so the layout does not depend on the
// machine or on struct padding. encodedemo and decodedemo must list the fields in the same order
// and widths. mapfilecrc computes a map file's checksum, the kind of value the header's mapcrc can
// carry.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t get16(const uint8_t* p) { return p[0] | static_cast<uint32_t>(p[1]) << 8; }
uint32_t get32(const uint8_t* p) { return get16(p) | get16(p + 2) << 16; }

}  // namespace

std::vector<uint8_t> encodedemo(const DemoHeader& header, const std::vector<MoveRec>& moves) {
    std::vector<uint8_t> out;
    out.reserve(DEMOHEADERBYTES + moves.size() * DEMOMOVEBYTES + 4);
    for (char c : DEMOMAGIC) out.push_back(static_cast<uint8_t>(c));
    put16(out, DEMOVERSION);
    out.push_back(header.playercount);
    out.push_back(header.localindex);
    put32(out, static_cast<uint32_t>(header.tickcount));
    put32(out, header.mapcrc);
    // Stopping one short of the limit leaves at least one zero byte after the name, which
    // decodedemo insists on.
    const size_t namelength = strnlen(header.mapname, DEMOMAPNAMELIMIT - 1);
    for (int i = 0; i < DEMOMAPNAMELIMIT; i++)
        out.push_back(static_cast<uint8_t>(static_cast<size_t>(i) < namelength ? header.mapname[i] : 0));
    for (const MoveRec& m : moves) {
        out.push_back(static_cast<uint8_t>(m.forward));
        out.push_back(static_cast<uint8_t>(m.strafe));
        out.push_back(static_cast<uint8_t>(m.turn));
        out.push_back(m.spare);
        put16(out, m.buttons);
    }
    // The checksum is computed before put32 appends it, so it covers everything from the magic to
    // the last move, but not itself.
    put32(out, crc32(out.data(), out.size()));
    return out;
}

bool decodedemo(const uint8_t* data, size_t size, DemoHeader& header, std::vector<MoveRec>& moves,
                std::string& error) {
    // The size comes first: it guarantees that all the header reads below stay inside the data.
    if (size < DEMOHEADERBYTES + 4 || std::memcmp(data, DEMOMAGIC, 4) != 0) {
        error = "not a recorded game";
        return false;
    }
    if (get16(data + 4) != DEMOVERSION) {
        error = "recorded with format version " + std::to_string(get16(data + 4)) + ", this game reads " +
                std::to_string(DEMOVERSION);
        return false;
    }
    // Fields are gathered in a local copy, and moves is resized only after the last check, so a
    // refused file leaves the caller's header and moves as they were.
    DemoHeader read{};
    read.playercount = data[6];
    read.localindex = data[7];
    read.tickcount = static_cast<int32_t>(get32(data + 8));
    read.mapcrc = get32(data + 12);
    std::memcpy(read.mapname, data + 16, DEMOMAPNAMELIMIT);
    if (read.playercount < 1 || read.playercount > MAXPLAYERS || read.localindex >= read.playercount) {
        error = "a player count outside 1.." + std::to_string(MAXPLAYERS);
        return false;
    }
    if (read.tickcount < 0 || read.tickcount > DEMOTICKLIMIT) {
        error = "a tick count outside 0.." + std::to_string(DEMOTICKLIMIT);
        return false;
    }
    const size_t namelength = strnlen(read.mapname, DEMOMAPNAMELIMIT);
    if (namelength == DEMOMAPNAMELIMIT) {
        error = "an unterminated map name";
        return false;
    }
    // The padding must be zero, as encodedemo writes it.
    for (size_t i = namelength; i < DEMOMAPNAMELIMIT; i++) {
        if (read.mapname[i] != 0) {
            error = "bytes after the end of the map name";
            return false;
        }
    }
    // There is one move per player per tick: 100 ticks with 2 players make 200 moves. Both factors
    // were range-checked above, which bounds the product and the later resize.
    const size_t movecount = static_cast<size_t>(read.tickcount) * read.playercount;
    if (size != DEMOHEADERBYTES + movecount * DEMOMOVEBYTES + 4) {
        error = size < DEMOHEADERBYTES + movecount * DEMOMOVEBYTES + 4 ? "cut short" : "trailing bytes after the moves";
        return false;
    }
    // Checked after the exact size, so that the last four bytes are known to be the checksum.
    if (crc32(data, size - 4) != get32(data + size - 4)) {
        error = "a checksum that does not match its contents";
        return false;
    }
    moves.resize(movecount);
    const uint8_t* p = data + DEMOHEADERBYTES;
    for (MoveRec& m : moves) {
        m.forward = static_cast<int8_t>(p[0]);
        m.strafe = static_cast<int8_t>(p[1]);
        m.turn = static_cast<int8_t>(p[2]);
        m.spare = p[3];
        m.buttons = static_cast<uint16_t>(get16(p + 4));
        p += DEMOMOVEBYTES;
    }
    header = read;
    return true;
}

// Reads the map in blocks of 4096 bytes and hands each result to the next crc32 call, so the file
// never has to be in memory whole. A map that cannot be opened gives 0.
uint32_t mapfilecrc(const char* mapname) {
    const int handle = openresource(mapname, 0);
    if (handle < 0) return 0;
    uint32_t crc = 0;
    uint8_t buffer[4096];
    for (;;) {
        const int32_t got = readresource(handle, buffer, sizeof buffer);
        if (got <= 0) break;
        crc = crc32(buffer, static_cast<size_t>(got), crc);
    }
    closeresource(handle);
    return crc;
}
