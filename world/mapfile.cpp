// Map files: record codecs, the checks of a map image, its loading into the world, the writer.
#include "world/mapfile.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "console/osd.h"
#include "geometry/sectorsearch.h"
#include "resources/groupfiles.h"
#include "resources/searchpath.h"
#include "system/regularfile.h"
#include "world/mapseen.h"
#include "world/spritelists.h"

// Turns map images into world records and back. One field list per record type gives the byte
// offsets, and both the decoders and the encoders walk that list, so the two directions cannot
// drift apart. Loading goes from loadmapfile, which collects the bytes, to loadmapbytes, which has
// checkmap examine the whole image before the first change to the world. Writing goes from
// writemapfile through encodemapfile. A refused load leaves its reason in mapfileproblem, which
// the next load clears or overwrites.
char mapfileproblem[MAPPROBLEMLIMIT];

namespace {

// Little-endian field access of any integer width up to 32 bits.
template <typename Field>
Field readfield(const uint8_t *bytes) {
    // Assembling byte by byte works on any host byte order and at any address. Fields are often
    // unaligned in the image: the first sector record starts at byte 22, so its ceilingheight lies
    // at 26.
    uint32_t value = 0;
    for (size_t i = 0; i < sizeof(Field); i++) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    // Narrowing through the unsigned type of the same width brings the sign back: bytes FF FF read
    // as int16_t give 65535 and then -1.
    return static_cast<Field>(static_cast<std::make_unsigned_t<Field>>(value));
}

template <typename Field>
void writefield(uint8_t *bytes, Field field) {
    // The field's own type decides how many bytes are written, so callers must pass exactly the
    // width of the layout. An int16_t of -2 becomes 65534 and is stored as FE FF.
    const auto value = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Field>>(field));
    for (size_t i = 0; i < sizeof(Field); i++) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The one definition of each record's layout: every field with its byte offset.
template <typename Sector, typename Visit>
constexpr void sectorfields(Sector &s, Visit &&visit) {
    // The record type is a template parameter so that the same list serves a const record when
    // encoding and a writable one when decoding. Entries must stay in ascending order without
    // gaps; changing a field's width moves every offset after it.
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
constexpr void wallfields(Wall &w, Visit &&visit) {
    // The last entry, two bytes at offset 30, ends the record at 32, which is MAPWALLBYTES.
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
constexpr void spritefields(Sprite &s, Visit &&visit) {
    // The last entry, two bytes at offset 42, ends the record at 44, which is MAPSPRITEBYTES.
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

// The start position after the version field.
template <typename Start, typename Visit>
constexpr void startfields(Start &s, Visit &&visit) {
    // Offsets count from the start of the file, so the first four bytes are left to the version.
    // The sector field ends at 18 + 2 = 20, which must stay equal to MAPHEADERBYTES because the
    // sector count is read from there.
    visit(4, s.x);
    visit(8, s.y);
    visit(12, s.z);
    visit(16, s.angle);
    visit(18, s.sector);
}

// True when the fields follow each other without gaps or overlaps and fill `size` bytes.
template <typename Record, typename Fields>
constexpr bool fieldsfill(Fields fields, int size) {
    // Only the sizes of this record's fields matter; it is initialised so that the function can
    // run at compile time.
    Record record{};
    int next = 0;
    bool contiguous = true;
    fields(record, [&](int offset, auto &field) {
        // Once one offset differs from the end of the field before it, the result stays false.
        // After a two-byte field at 12, for example, only 14 is accepted.
        contiguous = contiguous && offset == next;
        next = offset + static_cast<int>(sizeof(field));
    });
    return contiguous && next == size;
}

// A function template cannot be passed as an argument before its types are known, so these generic
// lambdas stand in for the field lists.
constexpr auto sectorvisitor = [](auto &record, auto &&visit) { sectorfields(record, visit); };
constexpr auto wallvisitor = [](auto &record, auto &&visit) { wallfields(record, visit); };
constexpr auto spritevisitor = [](auto &record, auto &&visit) { spritefields(record, visit); };
// A field added, widened or moved without matching offsets stops the build here. Padding inside
// the structs does not matter, since only the field widths are added up.
static_assert(fieldsfill<SectorRec>(sectorvisitor, MAPSECTORBYTES));
static_assert(fieldsfill<WallRec>(wallvisitor, MAPWALLBYTES));
static_assert(fieldsfill<SpriteRec>(spritevisitor, MAPSPRITEBYTES));

// Where the parts of a map image lie, once its counts have been found to fit.
struct MapLayout {
    // Filled by takecount one part at a time, so after a refusal some members may be unset; use
    // them only when checkmap has returned 0.
    int sectorcount;
    int wallcount;
    int spritecount;
    size_t sectorsat;
    size_t wallsat;
    size_t spritesat;
};

// Returns -1 so that a caller can report and fail in one statement. A negative index leaves the
// number out; otherwise it follows the reason, as in "walls outside the map in sector 3".
int refusemap(const char *what, const char *reason, int index = -1) {
    if (index >= 0)
        std::snprintf(mapfileproblem, sizeof mapfileproblem, "Map %s refused: %s %d", what, reason, index);
    else
        std::snprintf(mapfileproblem, sizeof mapfileproblem, "Map %s refused: %s", what, reason);
    // The text goes through "%s" because a percent sign in a file name would otherwise be taken as
    // a format.
    OSD_PrintText("%s\n", mapfileproblem);
    return -1;
}

// Reads one count and checks it against the limit and the records it announces against the
// image; the reason for a refusal, or null.
const char *takecount(std::span<const uint8_t> bytes, size_t &at, int limit, int recordbytes,
                      int &count, size_t &recordsat) {
    // `at` enters at a count and leaves just past the records it announces, where the next count
    // lies. With 2 sectors, 20 becomes 22 for the records and 22 + 2 * 40 = 102 for the wall
    // count.
    if (bytes.size() < at + MAPCOUNTBYTES) return "file ends before a record count";
    count = readfield<int16_t>(bytes.data() + at);
    // Must precede the multiplication below: a negative count converted to size_t would become a
    // huge offset.
    if (count < 0 || count > limit) return "record count outside the limits";
    recordsat = at + MAPCOUNTBYTES;
    at = recordsat + static_cast<size_t>(count) * recordbytes;
    return bytes.size() < at ? "file shorter than its record counts" : nullptr;
}

// Every index the engine follows from the records must land inside the map, so that no
// later walk over sectors, walls or sprite lists leaves the arrays.
int checkmap(std::span<const uint8_t> bytes, const char *what, MapLayout &layout) {
    // The size is tested first so that the version is not read past the end of a tiny image.
    if (bytes.size() < sizeof(int32_t) || readfield<int32_t>(bytes.data()) != MAPFILEVERSION)
        return refusemap(what, "not a version 7 map");
    size_t at = MAPHEADERBYTES;
    const char *reason =
        takecount(bytes, at, SECTORLIMIT, MAPSECTORBYTES, layout.sectorcount, layout.sectorsat);
    // Each part can be located only when the one before it fitted, so the first reason found skips
    // the remaining calls and is the one reported.
    if (!reason)
        reason = takecount(bytes, at, WALLLIMIT, MAPWALLBYTES, layout.wallcount, layout.wallsat);
    if (!reason)
        reason =
            takecount(bytes, at, SPRITELIMIT, MAPSPRITEBYTES, layout.spritecount, layout.spritesat);
    if (reason) return refusemap(what, reason);
    // Records are decoded into temporaries here and decoded again by loadmapbytes, which is the
    // price of leaving the world untouched until the last record has passed.
    for (int i = 0; i < layout.sectorcount; i++) {
        SectorRec sector;
        decodesector(bytes.data() + layout.sectorsat + static_cast<size_t>(i) * MAPSECTORBYTES,
                     sector);
        // The sum alone is not enough: in a map holding WALLLIMIT walls, a sector with no walls
        // and a firstwall of WALLLIMIT would pass it while pointing one past the array. The
        // addition is done in int, so two 16-bit values cannot overflow it.
        if (sector.firstwall < 0 || sector.wallcount < 0 || sector.firstwall >= WALLLIMIT ||
            sector.firstwall + sector.wallcount > layout.wallcount)
            return refusemap(what, "walls outside the map in sector", i);
    }
    for (int i = 0; i < layout.wallcount; i++) {
        WallRec wall;
        decodewall(bytes.data() + layout.wallsat + static_cast<size_t>(i) * MAPWALLBYTES, wall);
        // Every wall needs a real nextpoint, whereas otherwall and othersector may also be -1, a
        // value that refers to nothing.
        if (wall.nextpoint < 0 || wall.nextpoint >= layout.wallcount || wall.otherwall < -1 ||
            wall.otherwall >= layout.wallcount || wall.othersector < -1 ||
            wall.othersector >= layout.sectorcount)
            return refusemap(what, "a reference outside the map in wall", i);
    }
    for (int i = 0; i < layout.spritecount; i++) {
        SpriteRec sprite;
        decodesprite(bytes.data() + layout.spritesat + static_cast<size_t>(i) * MAPSPRITEBYTES,
                     sprite);
        if (sprite.sector < 0 || sprite.sector >= SECTORLIMIT || sprite.status < 0 ||
            sprite.status >= STATUSLIMIT)
            return refusemap(what, "sector or status out of range in sprite", i);
    }
    return 0;
}

}  // namespace

// Reads MAPSECTORBYTES bytes without any check of its own, so the caller must have made sure they
// exist. The field's type, with the reference stripped, tells readfield how many bytes to take and
// whether to restore a sign.
void decodesector(const uint8_t *bytes, SectorRec &sector) {
    sectorfields(sector, [bytes](int offset, auto &field) {
        field = readfield<std::remove_reference_t<decltype(field)>>(bytes + offset);
    });
}

void decodewall(const uint8_t *bytes, WallRec &wall) {
    wallfields(wall, [bytes](int offset, auto &field) {
        field = readfield<std::remove_reference_t<decltype(field)>>(bytes + offset);
    });
}

void decodesprite(const uint8_t *bytes, SpriteRec &sprite) {
    spritefields(sprite, [bytes](int offset, auto &field) {
        field = readfield<std::remove_reference_t<decltype(field)>>(bytes + offset);
    });
}

// The record is const, so the field list hands out const references; writefield takes its argument
// by value and still sees the plain field type.
void encodesector(const SectorRec &sector, uint8_t *bytes) {
    sectorfields(sector,
                 [bytes](int offset, const auto &field) { writefield(bytes + offset, field); });
}

void encodewall(const WallRec &wall, uint8_t *bytes) {
    wallfields(wall, [bytes](int offset, const auto &field) { writefield(bytes + offset, field); });
}

void encodesprite(const SpriteRec &sprite, uint8_t *bytes) {
    spritefields(sprite,
                 [bytes](int offset, const auto &field) { writefield(bytes + offset, field); });
}

std::vector<uint8_t> encodemapfile(const MapStart &start, std::span<const SectorRec> sectorrecords,
                                   std::span<const WallRec> wallrecords,
                                   std::span<const SpriteRec> spriterecords) {
    // The largest count an int16_t field can carry.
    constexpr size_t COUNTMAX = 32767;
    if (sectorrecords.size() > COUNTMAX || wallrecords.size() > COUNTMAX ||
        spriterecords.size() > COUNTMAX)
        return {};
    // Sized in full at once, so `out` stays valid throughout. One sector, four walls and no
    // sprites take 20 + 6 + 40 + 128 = 194 bytes. Even a map without records has 26, so an empty
    // result can only mean a refusal.
    std::vector<uint8_t> bytes(
        MAPHEADERBYTES + 3 * MAPCOUNTBYTES + sectorrecords.size() * MAPSECTORBYTES +
        wallrecords.size() * MAPWALLBYTES + spriterecords.size() * MAPSPRITEBYTES);
    uint8_t *out = bytes.data();
    writefield(out, MAPFILEVERSION);
    startfields(start, [out](int offset, const auto &field) { writefield(out + offset, field); });
    out += MAPHEADERBYTES;
    // The cast sets the width: size_t is wider than the two bytes a count occupies.
    writefield(out, static_cast<int16_t>(sectorrecords.size()));
    out += MAPCOUNTBYTES;
    for (const SectorRec &sector : sectorrecords) {
        encodesector(sector, out);
        out += MAPSECTORBYTES;
    }
    writefield(out, static_cast<int16_t>(wallrecords.size()));
    out += MAPCOUNTBYTES;
    for (const WallRec &wall : wallrecords) {
        encodewall(wall, out);
        out += MAPWALLBYTES;
    }
    writefield(out, static_cast<int16_t>(spriterecords.size()));
    out += MAPCOUNTBYTES;
    for (const SpriteRec &sprite : spriterecords) {
        encodesprite(sprite, out);
        out += MAPSPRITEBYTES;
    }
    return bytes;
}

int writemapfile(const char *path, const MapStart &start, std::span<const SectorRec> sectorrecords,
                 std::span<const WallRec> wallrecords, std::span<const SpriteRec> spriterecords) {
    const std::vector<uint8_t> bytes =
        encodemapfile(start, sectorrecords, wallrecords, spriterecords);
    // Tested before fopen, whose "wb" mode would already have emptied an existing file.
    if (bytes.empty()) return -1;
    FILE *file = std::fopen(path, "wb");
    if (!file) return -1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and the result counts because buffered bytes
    // may fail to reach the disk only at this point.
    const bool closed = std::fclose(file) == 0;
    return written && closed ? 0 : -1;
}

int loadmapbytes(std::span<const uint8_t> bytes, const char *what, MapStart &start) {
    mapfileproblem[0] = '\0';
    MapLayout layout;
    if (checkmap(bytes, what, layout) < 0) return -1;

    // From here on the old map is being replaced and nothing below reports failure, so any new
    // check belongs in checkmap.
    resetspritelists();
    clearmapseen();
    const uint8_t *header = bytes.data();
    startfields(start, [header](int offset, auto &field) {
        field = readfield<std::remove_reference_t<decltype(field)>>(header + offset);
    });

    sectortotal = static_cast<int16_t>(layout.sectorcount);
    for (int i = 0; i < layout.sectorcount; i++)
        decodesector(header + layout.sectorsat + static_cast<size_t>(i) * MAPSECTORBYTES,
                     sectors[i]);
    walltotal = static_cast<int16_t>(layout.wallcount);
    for (int i = 0; i < layout.wallcount; i++)
        decodewall(header + layout.wallsat + static_cast<size_t>(i) * MAPWALLBYTES, walls[i]);
    // The lists were just emptied, so inserting in file order hands sprite i index i.
    for (int i = 0; i < layout.spritecount; i++) {
        SpriteRec sprite;
        decodesprite(header + layout.spritesat + static_cast<size_t>(i) * MAPSPRITEBYTES, sprite);
        // A stored voxel kind is turned into kind 0 by clearing the kind bits; other kinds and the
        // remaining flags are kept.
        if ((sprite.flags & SPRITE_KINDMASK) == SPRITE_KIND_VOXEL) sprite.flags &= ~SPRITE_KINDMASK;
        // The whole record then overwrites the new slot. It carries the same sector and status
        // that addsprite was given, so the record and its lists agree.
        sprites[addsprite(sprite.sector, sprite.status)] = sprite;
    }
    // Comes last because the start point has to be looked up among the sectors and walls just
    // loaded.
    locatesector(start.x, start.y, start.sector);
    return 0;
}

int loadmapfile(const char *filename, int searchmode, MapStart &start) {
    std::string name = filename;
    // Plain char may be signed, in which case the byte would compare as -1 and not as 0xFF without
    // the cast.
    if (!name.empty() && static_cast<unsigned char>(name.back()) == 0xFF) {
        name.pop_back();
        searchmode = 1;
    }
    const int handle = openresource(name.c_str(), searchmode);
    if (handle < 0) {
        // Nothing of that name in the groups either: say why the loose file was no use, or
        // every place it was looked for.
        if (searchmode == 0 && pathkind(name.c_str()) != PathKind::missing)
            return refusemap(name.c_str(), openfailure(name.c_str()));
        if (name[0] == '/') return refusemap(name.c_str(), "not found");
        // Half the message buffer, which leaves room for the map's name and the fixed words around
        // the list of places.
        char places[MAPPROBLEMLIMIT / 2];
        describesearch(places, sizeof places);
        char reason[MAPPROBLEMLIMIT / 2 + 64];
        std::snprintf(reason, sizeof reason, "not found (looked in %s%s)", searchmode == 0 ? places : "",
                      searchmode == 0 ? " and the group files" : "the first group file");
        return refusemap(name.c_str(), reason);
    }
    // Nothing past the largest map within the limits is needed; trailing bytes are ignored.
    std::vector<uint8_t> bytes(MAPFILEMAXBYTES);
    size_t filled = 0;
    // A read may deliver fewer bytes than asked for, so it is repeated until the buffer is full.
    // Zero and negative results both end the loop; an image cut short that way is caught by the
    // count checks.
    while (filled < bytes.size()) {
        const int32_t got = readresource(handle, bytes.data() + filled,
                                         static_cast<int32_t>(bytes.size() - filled));
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    closeresource(handle);
    // The checks compare against the size of the vector, so it must equal the bytes really read
    // and not the capacity.
    bytes.resize(filled);
    return loadmapbytes(bytes, name.c_str(), start);
}
