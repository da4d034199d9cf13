// Map files: record codecs, the checks of a map image, its loading into the world, the writer.
#include "world/mapfile.h"

#include <cstdio>
#include <type_traits>

namespace {

// Little-endian field access of any integer width up to 32 bits.
template <typename Field>
Field readfield(const uint8_t* bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < sizeof(Field); i++) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<Field>(static_cast<std::make_unsigned_t<Field>>(value));
}

template <typename Field>
void writefield(uint8_t* bytes, Field field) {
    const auto value = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Field>>(field));
    for (size_t i = 0; i < sizeof(Field); i++) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The one definition of each record's layout: every field with its byte offset.
template <typename Sector, typename Visit>
constexpr void sectorfields(Sector& s, Visit&& visit) {
    visit(0, s.firstwall);
    visit(2, s.wallcount);
    visit(4, s.ceilingheight);
    visit(8, s.floorheight);
    visit(12, s.ceilingflags);
    visit(14, s.floorflags);
    visit(16, s.ceilingtile);
    visit(18, s.ceilingslope);
    visit(20, s.ceilingshade);
    visit(21, s.ceilingpalette);
    visit(22, s.ceilingpanx);
    visit(23, s.ceilingpany);
    visit(24, s.floortile);
    visit(26, s.floorslope);
    visit(28, s.floorshade);
    visit(29, s.floorpalette);
    visit(30, s.floorpanx);
    visit(31, s.floorpany);
    visit(32, s.visrange);
    visit(33, s.spare);
    visit(34, s.primarytag);
    visit(36, s.secondarytag);
    visit(38, s.gameword);
}

template <typename Wall, typename Visit>
constexpr void wallfields(Wall& w, Visit&& visit) {
    visit(0, w.x);
    visit(4, w.y);
    visit(8, w.nextpoint);
    visit(10, w.otherwall);
    visit(12, w.othersector);
    visit(14, w.flags);
    visit(16, w.tile);
    visit(18, w.maskedtile);
    visit(20, w.shade);
    visit(21, w.palette);
    visit(22, w.repeatx);
    visit(23, w.repeaty);
    visit(24, w.panx);
    visit(25, w.pany);
    visit(26, w.primarytag);
    visit(28, w.secondarytag);
    visit(30, w.gameword);
}

template <typename Sprite, typename Visit>
constexpr void spritefields(Sprite& s, Visit&& visit) {
    visit(0, s.x);
    visit(4, s.y);
    visit(8, s.z);
    visit(12, s.flags);
    visit(14, s.tile);
    visit(16, s.shade);
    visit(17, s.palette);
    visit(18, s.clipradius);
    visit(19, s.spare);
    visit(20, s.scalex);
    visit(21, s.scaley);
    visit(22, s.offsetx);
    visit(23, s.offsety);
    visit(24, s.sector);
    visit(26, s.status);
    visit(28, s.angle);
    visit(30, s.ownerid);
    visit(32, s.velx);
    visit(34, s.vely);
    visit(36, s.velz);
    visit(38, s.primarytag);
    visit(40, s.secondarytag);
    visit(42, s.gameword);
}

// True when the fields follow each other without gaps or overlaps and fill `size` bytes.
template <typename Record, typename Fields>
constexpr bool fieldsfill(Fields fields, int size) {
    Record record{};
    int next = 0;
    bool contiguous = true;
    fields(record, [&](int offset, auto& field) {
        contiguous = contiguous && offset == next;
        next = offset + static_cast<int>(sizeof(field));
    });
    return contiguous && next == size;
}

constexpr auto sectorvisitor = [](auto& record, auto&& visit) { sectorfields(record, visit); };
constexpr auto wallvisitor = [](auto& record, auto&& visit) { wallfields(record, visit); };
constexpr auto spritevisitor = [](auto& record, auto&& visit) { spritefields(record, visit); };
static_assert(fieldsfill<SectorRec>(sectorvisitor, MAPSECTORBYTES));
static_assert(fieldsfill<WallRec>(wallvisitor, MAPWALLBYTES));
static_assert(fieldsfill<SpriteRec>(spritevisitor, MAPSPRITEBYTES));

}  // namespace

void decodesector(const uint8_t* bytes, SectorRec& sector) {
    sectorfields(sector, [bytes](int offset, auto& field) {
        field = readfield<std::remove_reference_t<decltype(field)>>(bytes + offset);
    });
}

void decodewall(const uint8_t* bytes, WallRec& wall) {
    wallfields(wall, [bytes](int offset, auto& field) {
        field = readfield<std::remove_reference_t<decltype(field)>>(bytes + offset);
    });
}

void decodesprite(const uint8_t* bytes, SpriteRec& sprite) {
    spritefields(sprite, [bytes](int offset, auto& field) {
        field = readfield<std::remove_reference_t<decltype(field)>>(bytes + offset);
    });
}

void encodesector(const SectorRec& sector, uint8_t* bytes) {
    sectorfields(sector, [bytes](int offset, const auto& field) { writefield(bytes + offset, field); });
}

void encodewall(const WallRec& wall, uint8_t* bytes) {
    wallfields(wall, [bytes](int offset, const auto& field) { writefield(bytes + offset, field); });
}

void encodesprite(const SpriteRec& sprite, uint8_t* bytes) {
    spritefields(sprite, [bytes](int offset, const auto& field) { writefield(bytes + offset, field); });
}

std::vector<uint8_t> encodemapfile(const MapStart& start, std::span<const SectorRec> sectorrecords,
                                   std::span<const WallRec> wallrecords,
                                   std::span<const SpriteRec> spriterecords) {
    constexpr size_t COUNTMAX = 32767;
    if (sectorrecords.size() > COUNTMAX || wallrecords.size() > COUNTMAX ||
        spriterecords.size() > COUNTMAX)
        return {};
    std::vector<uint8_t> bytes(MAPHEADERBYTES + 3 * MAPCOUNTBYTES +
                               sectorrecords.size() * MAPSECTORBYTES +
                               wallrecords.size() * MAPWALLBYTES +
                               spriterecords.size() * MAPSPRITEBYTES);
    uint8_t* out = bytes.data();
    writefield(out + 0, MAPFILEVERSION);
    writefield(out + 4, start.x);
    writefield(out + 8, start.y);
    writefield(out + 12, start.z);
    writefield(out + 16, start.angle);
    writefield(out + 18, start.sector);
    out += MAPHEADERBYTES;
    writefield(out, static_cast<int16_t>(sectorrecords.size()));
    out += MAPCOUNTBYTES;
    for (const SectorRec& sector : sectorrecords) {
        encodesector(sector, out);
        out += MAPSECTORBYTES;
    }
    writefield(out, static_cast<int16_t>(wallrecords.size()));
    out += MAPCOUNTBYTES;
    for (const WallRec& wall : wallrecords) {
        encodewall(wall, out);
        out += MAPWALLBYTES;
    }
    writefield(out, static_cast<int16_t>(spriterecords.size()));
    out += MAPCOUNTBYTES;
    for (const SpriteRec& sprite : spriterecords) {
        encodesprite(sprite, out);
        out += MAPSPRITEBYTES;
    }
    return bytes;
}

int writemapfile(const char* path, const MapStart& start, std::span<const SectorRec> sectorrecords,
                 std::span<const WallRec> wallrecords, std::span<const SpriteRec> spriterecords) {
    const std::vector<uint8_t> bytes = encodemapfile(start, sectorrecords, wallrecords, spriterecords);
    if (bytes.empty()) return -1;
    FILE* file = std::fopen(path, "wb");
    if (!file) return -1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed ? 0 : -1;
}
