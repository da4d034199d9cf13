// Map files: the byte layout, loading into the world and the sprite lists, the start sector,
// the first-group suffix, and files that are refused without touching anything.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "resources/groupfiles.h"
#include "tests/support/groupwriter.h"
#include "tests/support/mapwriter.h"
#include "world/mapfile.h"
#include "world/mapseen.h"
#include "world/spritelists.h"

namespace {

// Byte i holds i + 1. The longest record is 44 bytes (its last field is 0x2C2B), so the count
// never wraps past 255.
std::vector<uint8_t> countingbytes(int count) {
    std::vector<uint8_t> bytes(count);
    for (int i = 0; i < count; i++) bytes[i] = static_cast<uint8_t>(i + 1);
    return bytes;
}

// A field that is swapped, missing or stored high byte first breaks the count. For example 0x0201
// must be stored as 01 02, and the 0x0403 after it as 03 04.
TEST(MapFile, RecordsLieFieldByFieldLittleEndian) {
    // Each record's fields hold the numbers 1, 2, 3, ... in their bytes, so the file image of
    // a correct layout counts up from 1.
    const SectorRec sector{0x0201, 0x0403, 0x08070605, 0x0C0B0A09, 0x0E0D, 0x100F, 0x1211, 0x1413,
                           0x15,   0x16,   0x17,       0x18,       0x1A19, 0x1C1B, 0x1D,   0x1E,
                           0x1F,   0x20,   0x21,       0x22,       0x2423, 0x2625, 0x2827};
    const WallRec wall{0x04030201, 0x08070605, 0x0A09, 0x0C0B, 0x0E0D, 0x100F, 0x1211, 0x1413, 0x15,
                       0x16,       0x17,       0x18,   0x19,   0x1A,   0x1C1B, 0x1E1D, 0x201F};
    const SpriteRec sprite{0x04030201, 0x08070605, 0x0C0B0A09, 0x0E0D, 0x100F, 0x11,
                           0x12,       0x13,       0x14,       0x15,   0x16,   0x17,
                           0x18,       0x1A19,     0x1C1B,     0x1E1D, 0x201F, 0x2221,
                           0x2423,     0x2625,     0x2827,     0x2A29, 0x2C2B};
    // One buffer serves the three encoders because the sprite record is the longest: 44 bytes
    // against 40 for a sector and 32 for a wall. The sector and wall checks therefore compare only
    // the front part of it.
    std::vector<uint8_t> bytes(MAPSPRITEBYTES);
    encodesector(sector, bytes.data());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + MAPSECTORBYTES),
              countingbytes(MAPSECTORBYTES));
    encodewall(wall, bytes.data());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + MAPWALLBYTES),
              countingbytes(MAPWALLBYTES));
    encodesprite(sprite, bytes.data());
    EXPECT_EQ(bytes, countingbytes(MAPSPRITEBYTES));

    // The records to decode into start as zeros, and no field of the expected records is zero, so
    // a field the decoder skips makes the memcmp fail.
    SectorRec readsector{};
    decodesector(countingbytes(MAPSECTORBYTES).data(), readsector);
    EXPECT_EQ(std::memcmp(&readsector, &sector, sizeof sector), 0);
    WallRec readwall{};
    decodewall(countingbytes(MAPWALLBYTES).data(), readwall);
    EXPECT_EQ(std::memcmp(&readwall, &wall, sizeof wall), 0);
    SpriteRec readsprite{};
    decodesprite(countingbytes(MAPSPRITEBYTES).data(), readsprite);
    EXPECT_EQ(std::memcmp(&readsprite, &sprite, sizeof sprite), 0);

    // A map without records is 26 bytes: a four-byte 7, three four-byte coordinates, two bytes
    // each for angle and sector, then three two-byte counts. The angle 2047 appears as FF 07 and
    // the sector -1 as FF FF.
    const std::vector<uint8_t> empty = encodemapfile({-2, 0x12345678, 5, 2047, -1}, {}, {}, {});
    const std::vector<uint8_t> header = {7,    0,    0,    0, 0xFE, 0xFF, 0xFF, 0xFF, 0x78,
                                         0x56, 0x34, 0x12, 5, 0,    0,    0,    0xFF, 0x07,
                                         0xFF, 0xFF, 0,    0, 0,    0,    0,    0};
    EXPECT_EQ(empty, header);
    EXPECT_EQ(writemapfile("/nonexistent-directory/x.map", {}, {}, {}, {}), -1);
}

// Two rooms joined by a portal, with sprites whose kind bits show the voxel clearing.
TestMap tworooms() {
    TestMap map;
    addroom(map, {{-1000, -1000}, {0, -1000}, {0, 0}, {-1000, 0}}, -16384, 2048);
    addroom(map, {{0, -1000}, {1000, -1000}, {1000, 0}, {0, 0}}, -20000, 4096);
    // The rooms have the edge from (0, -1000) to (0, 0) in common, which is where they can be
    // joined.
    joinportals(map);
    // Unusual values in seldom used fields, here and in the negative shades and speed below, make
    // a lost byte or a lost sign visible when the records are compared after loading.
    map.sectors[1].spare = 0xAB;
    map.walls[3].shade = -7;
    map.start = {500, -500, 4000, 1536, 1};
    // Sprites 0 and 2 go into sector 0 and sprite 1 into sector 1, while sprites 0 and 1 share
    // status 5 and sprite 2 has status 2. The sector lists and the status lists thus group the
    // same sprites differently, and a mix-up between the two shows.
    addtestsprite(map, -500, -500, 2048, 0, 5);
    addtestsprite(map, 500, -500, 4096, 1, 5);
    addtestsprite(map, -200, -300, 2048, 0, 2);
    // The kind bits are 0x0030. Sprite 0 has both of them and loads as 0x0001, while sprites 1 and
    // 2 have one each and keep their flags.
    map.sprites[0].flags = 0x0031;
    map.sprites[1].flags = 0x0011;
    map.sprites[2].flags = 0x0021;
    map.sprites[2].shade = -12;
    map.sprites[2].velz = -300;
    return map;
}

TEST(MapFile, LoadsTheWorldAndLinksSpritesInFileOrder) {
    const TestMap map = tworooms();
    const std::string path = freshtestdirectory("mapfile") + "/tworooms.map";
    ASSERT_EQ(writemapfile(path.c_str(), map.start, map.sectors, map.walls, map.sprites), 0);
    // Marks are set beforehand so that the load has something to clear. Sector 3 and wall 8000 lie
    // beyond the 2 sectors and 8 walls of this map, so clearing only the loaded range would leave
    // them set.
    markseen(mapsectorseen, 3);
    markseen(mapwallseen, 8000);
    markseen(mapspriteseen, 1);

    MapStart start{};
    ASSERT_EQ(loadmapfile(path.c_str(), 0, start), 0);
    EXPECT_EQ(start.x, 500);
    EXPECT_EQ(start.y, -500);
    EXPECT_EQ(start.z, 4000);
    EXPECT_EQ(start.angle, 1536);
    EXPECT_EQ(start.sector, 1);
    ASSERT_EQ(sectortotal, 2);
    ASSERT_EQ(walltotal, 8);
    for (int s = 0; s < 2; s++)
        EXPECT_EQ(std::memcmp(&sectors[s], &map.sectors[s], sizeof(SectorRec)), 0);
    for (int w = 0; w < 8; w++)
        EXPECT_EQ(std::memcmp(&walls[w], &map.walls[w], sizeof(WallRec)), 0);
    const int16_t loadedflags[] = {0x0001, 0x0011, 0x0021};  // both kind bits together are cleared
    for (int i = 0; i < 3; i++) {
        // Only the flags may differ from what was written; the other fields must arrive byte for
        // byte.
        SpriteRec expected = map.sprites[i];
        expected.flags = loadedflags[i];
        EXPECT_EQ(std::memcmp(&sprites[i], &expected, sizeof(SpriteRec)), 0) << "sprite " << i;
    }
    EXPECT_FALSE(isseen(mapsectorseen, 3));
    EXPECT_FALSE(isseen(mapwallseen, 8000));
    EXPECT_FALSE(isseen(mapspriteseen, 1));

    // Each list holds its sprites last inserted first.
    EXPECT_EQ(sectorfirstsprite[0], 2);
    // Sprite 0 enters sector 0 first and sprite 2 later goes in front of it, so the chain reads 2,
    // 0, -1.
    EXPECT_EQ(sectornextsprite[2], 0);
    EXPECT_EQ(sectornextsprite[0], -1);
    EXPECT_EQ(sectorfirstsprite[1], 1);
    EXPECT_EQ(statusfirstsprite[5], 1);
    EXPECT_EQ(statusnextsprite[1], 0);
    EXPECT_EQ(statusfirstsprite[2], 2);
    // The list at index SECTORLIMIT holds the unused sprites, and the one at STATUSLIMIT does the
    // same for statuses. With 0, 1 and 2 taken, the next free sprite is 3.
    EXPECT_EQ(sectorfirstsprite[SECTORLIMIT], 3);
    EXPECT_EQ(statusfirstsprite[STATUSLIMIT], 3);
}

TEST(MapFile, ZeroSpritesLeavesEveryListEmptyAndTheFreeListsInOrder) {
    // A map with sprites is installed first, so that links left from it would show up in the lists
    // checked below.
    ASSERT_EQ(installtestmap(tworooms()), 0);
    TestMap bare = tworooms();
    bare.sprites.clear();
    ASSERT_EQ(installtestmap(bare), 0);
    for (int s = 0; s < SECTORLIMIT; s++) ASSERT_EQ(sectorfirstsprite[s], -1) << "sector " << s;
    for (int s = 0; s < STATUSLIMIT; s++) ASSERT_EQ(statusfirstsprite[s], -1) << "status " << s;
    int sector = sectorfirstsprite[SECTORLIMIT];
    int status = statusfirstsprite[STATUSLIMIT];
    // Both free lists are followed in step and must name the sprites 0, 1, 2 and so on. Each
    // number is asserted before it is used as an index, so a broken link ends the test rather than
    // reading outside the arrays. The -1 after the loop shows that the lists end right after the
    // last sprite.
    for (int i = 0; i < SPRITELIMIT; i++) {
        ASSERT_EQ(sector, i);
        ASSERT_EQ(status, i);
        ASSERT_EQ(sprites[i].sector, SECTORLIMIT);
        ASSERT_EQ(sprites[i].status, STATUSLIMIT);
        sector = sectornextsprite[sector];
        status = statusnextsprite[status];
    }
    EXPECT_EQ(sector, -1);
    EXPECT_EQ(status, -1);
}

TEST(MapFile, StartSectorIsCorrectedToTheSectorHoldingTheStart) {
    TestMap row;  // ten rooms in a row, 100 units wide, without portals
    for (int32_t s = 0; s < 10; s++)
        addroom(row, {{s * 100, 0}, {s * 100 + 100, 0}, {s * 100 + 100, 100}, {s * 100, 100}});
    // Room s covers x from 100s to 100s + 100, so x 950 lies in room 9 and x 350 in room 3. The
    // stored sector may be wrong (5), already right (9), or no sector of this map (-1 and 2000).
    // At x 5000 there is no room at all, and the valid looking 4 must become -1.
    const struct {
        int16_t stored;
        int32_t x;
        int16_t corrected;
    } cases[] = {{5, 950, 9}, {9, 950, 9}, {-1, 350, 3}, {2000, 50, 0}, {4, 5000, -1}};
    for (const auto &c : cases) {
        row.start = {c.x, 50, 0, 0, c.stored};
        MapStart start{};
        ASSERT_EQ(loadmapbytes(testmapbytes(row), "row", start), 0);
        EXPECT_EQ(start.sector, c.corrected) << "stored " << c.stored << " at x " << c.x;
    }
}

TEST(MapFile, TrailingFFByteSearchesOnlyTheFirstGroup) {
    // Open groups are shared by the whole process. Closing them first makes first.grp the first
    // group here, and closing them at the end keeps LEVEL.MAP from being found by later tests.
    closegroupfiles();
    const std::string directory = freshtestdirectory("mapgroups");
    TestMap one;
    addroom(one, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    TestMap two = tworooms();
    // The entry is stored in capitals and asked for in small letters below, so the lookup also has
    // to ignore letter case.
    const auto entry = [](const TestMap &map) {
        const std::vector<uint8_t> bytes = testmapbytes(map);
        return GroupEntrySource{"LEVEL.MAP", std::string(bytes.begin(), bytes.end())};
    };
    // The two groups hold different maps under one name, so the sector count tells which was read:
    // 1 from the first group, 2 from the second.
    ASSERT_TRUE(writebytes(directory + "/first.grp", groupimage({entry(one)})));
    ASSERT_TRUE(writebytes(directory + "/second.grp", groupimage({entry(two)})));
    ASSERT_GE(addgroupfile((directory + "/first.grp").c_str()), 0);
    ASSERT_GE(addgroupfile((directory + "/second.grp").c_str()), 0);

    MapStart start{};
    ASSERT_EQ(loadmapfile("level.map", 0, start), 0);
    EXPECT_EQ(sectortotal, 2);  // the latest group wins
    ASSERT_EQ(loadmapfile("level.map\xFF", 0, start), 0);
    EXPECT_EQ(sectortotal, 1);
    // The suffix has the same effect when the second argument is 2 rather than 0.
    ASSERT_EQ(loadmapfile("level.map\xFF", 2, start), 0);
    EXPECT_EQ(sectortotal, 1);
    // Only the FF byte is taken off the name. What remains is "level.ma", which no group holds, so
    // the load fails.
    EXPECT_EQ(loadmapfile("level.ma\xFF", 0, start), -1);
    closegroupfiles();
}

// Everything a map load may change, as raw bytes.
std::vector<uint8_t> worldimage() {
    std::vector<uint8_t> image;
    const auto add = [&image](const void *data, size_t size) {
        const auto *bytes = static_cast<const uint8_t *>(data);
        image.insert(image.end(), bytes, bytes + size);
    };
    // The sizes are those of the whole arrays, not of the part in use, so a stray write past the
    // current totals is noticed too.
    add(sectors, sizeof sectors);
    add(walls, sizeof walls);
    add(sprites, sizeof sprites);
    add(&sectortotal, sizeof sectortotal);
    add(&walltotal, sizeof walltotal);
    add(sectorfirstsprite, sizeof sectorfirstsprite);
    add(sectornextsprite, sizeof sectornextsprite);
    add(sectorprevsprite, sizeof sectorprevsprite);
    add(statusfirstsprite, sizeof statusfirstsprite);
    add(statusnextsprite, sizeof statusnextsprite);
    add(statusprevsprite, sizeof statusprevsprite);
    add(mapsectorseen, sizeof mapsectorseen);
    add(mapwallseen, sizeof mapwallseen);
    add(mapspriteseen, sizeof mapspriteseen);
    return image;
}

// Writes the low byte first, as the map format does; -2 becomes FE FF. The vector must already
// reach offset + 1, since nothing is appended.
void put16(std::vector<uint8_t> &bytes, size_t offset, int16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

// Each damaged image differs from a good one in one respect, so a refusal can be traced to that
// one rule. The loader has to finish checking before it changes anything, because the world is
// compared byte for byte after each attempt.
TEST(MapFile, RefusedFilesLeaveTheWorldListsAndStartAsTheyWere) {
    const TestMap good = tworooms();
    const std::vector<uint8_t> image = testmapbytes(good);
    // The sector count sits at offset 20 and the sectors start at 22. After 2 × 40 bytes comes the
    // two-byte wall count, so the walls start at 24 + 80 = 104. The 8 walls of 32 bytes and the
    // sprite count put the sprites at 26 + 80 + 256 = 362.
    constexpr size_t walls0 = 24 + 2 * MAPSECTORBYTES;  // the rooms have 2 sectors
    constexpr size_t sprites0 = 26 + 2 * MAPSECTORBYTES + 8 * MAPWALLBYTES;  // and 8 walls
    const auto patched = [&image](size_t offset, int16_t value) {
        std::vector<uint8_t> bytes = image;
        put16(bytes, offset, value);
        return bytes;
    };
    // Builds a complete file with the given counts, so that a count one above its limit is not
    // refused merely for missing data. Added sectors and walls are zero, and added sprites are
    // copies of sprite 0.
    const auto sized = [&good](size_t sectorcount, size_t wallcount, size_t spritecount) {
        TestMap big = good;
        big.sectors.resize(sectorcount);
        big.walls.resize(wallcount);
        big.sprites.resize(spritecount, good.sprites[0]);
        return testmapbytes(big);
    };
    const std::vector<uint8_t> shortfile(image.begin(), image.end() - 1);
    // The cut at 21 bytes falls in the middle of the two-byte sector count.
    const std::vector<uint8_t> noheader(image.begin(), image.begin() + 21);
    const std::vector<uint8_t> wrongversion = [&image] {
        std::vector<uint8_t> bytes = image;
        bytes[0] = 6;
        return bytes;
    }();
    // Most values are the first ones out of range: with walls 0 to 7, a next point of 8 is
    // refused, and a second sector starting at wall 5 with 4 walls would need a wall 8. Some of
    // the patches hit later records, so checking only the first would not be enough.
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"empty", {}},
        {"three bytes", {7, 0, 0}},
        {"version 6", wrongversion},
        {"no sector count", noheader},
        {"1025 sectors", sized(SECTORLIMIT + 1, 8, 3)},
        {"8193 walls", sized(2, WALLLIMIT + 1, 3)},
        {"4097 sprites", sized(2, 8, SPRITELIMIT + 1)},
        {"negative sector count", patched(20, -1)},
        {"negative wall count", patched(walls0 - 2, -2)},
        {"negative sprite count", patched(sprites0 - 2, -3)},
        {"one byte short", shortfile},
        {"sprite sector 1024", patched(sprites0 + MAPSPRITEBYTES + 24, SECTORLIMIT)},
        {"sprite sector -1", patched(sprites0 + 24, -1)},
        {"sprite status 1024", patched(sprites0 + 2 * MAPSPRITEBYTES + 26, STATUSLIMIT)},
        {"sprite status -1", patched(sprites0 + 26, -1)},
        {"first wall past the walls", patched(22 + MAPSECTORBYTES, 5)},
        {"negative first wall", patched(22, -1)},
        {"negative wall count in a sector", patched(22 + 2, -4)},
        {"next point past the walls", patched(walls0 + 8, 8)},
        {"negative next point", patched(walls0 + 3 * MAPWALLBYTES + 8, -1)},
        {"other wall past the walls", patched(walls0 + 10, 8)},
        {"other sector past the sectors", patched(walls0 + 12, 2)},
        {"other sector -2", patched(walls0 + 12, -2)},
    };

    ASSERT_EQ(installtestmap(good), 0);
    // With a mark set, a load that clears the seen marks before refusing the file changes the
    // image.
    markseen(mapsectorseen, 1);
    const std::vector<uint8_t> before = worldimage();
    const MapStart kept{1, 2, 3, 4, 5};
    for (const auto &c : refused) {
        MapStart start = kept;
        EXPECT_EQ(loadmapbytes(c.bytes, c.what, start), -1) << c.what;
        EXPECT_EQ(std::memcmp(&start, &kept, sizeof start), 0) << c.what;
        // The comparison is made inside ASSERT_TRUE so that a failure does not print the whole
        // image. It stops the test because later cases would be measured against a world already
        // changed.
        ASSERT_TRUE(worldimage() == before) << c.what;
    }

    // The same promise is checked through the file layer, for a file one byte short and for one
    // that does not exist.
    const std::string directory = freshtestdirectory("badmaps");
    ASSERT_TRUE(writebytes(directory + "/short.map", shortfile));
    MapStart start = kept;
    EXPECT_EQ(loadmapfile((directory + "/short.map").c_str(), 0, start), -1);
    EXPECT_EQ(loadmapfile((directory + "/missing.map").c_str(), 0, start), -1);
    EXPECT_EQ(std::memcmp(&start, &kept, sizeof start), 0);
    EXPECT_TRUE(worldimage() == before);

    // A file longer than its counts is fine: the tail is never read.
    std::vector<uint8_t> longer = image;
    longer.resize(image.size() + 100, 0xEE);
    EXPECT_EQ(loadmapbytes(longer, "longer", start), 0);
}

}  // namespace
