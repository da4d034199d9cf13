// Map files: the version-7 byte image of the world, its loader and its writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "world/records.h"

// Layout, all integers little-endian, no padding:
//   version int32, start x/y/z int32, start angle int16, start sector int16,
//   sector count int16, sector records, wall count int16, wall records,
//   sprite count int16, sprite records.
// Each record holds the fields of its struct in declaration order at their own widths.
constexpr int32_t MAPFILEVERSION = 7;
constexpr int MAPHEADERBYTES = 20;  // version and start position, before the sector count
constexpr int MAPCOUNTBYTES = 2;    // each of the three record counts
constexpr int MAPSECTORBYTES = 40;
constexpr int MAPWALLBYTES = 32;
constexpr int MAPSPRITEBYTES = 44;
// The largest file whose counts stay within the limits; anything after that is never read.
constexpr int MAPFILEMAXBYTES = MAPHEADERBYTES + 3 * MAPCOUNTBYTES + SECTORLIMIT * MAPSECTORBYTES +
                                WALLLIMIT * MAPWALLBYTES + SPRITELIMIT * MAPSPRITEBYTES;

constexpr int MAPPROBLEMLIMIT = 1024;
extern char mapfileproblem[MAPPROBLEMLIMIT];  // why the last load was refused; "" after a success

// Where the player starts, as stored in a map file.
struct MapStart {
    int32_t x;
    int32_t y;
    int32_t z;
    int16_t angle;
    int16_t sector;
};

// Record codecs: `bytes` holds exactly one record of the file layout.
void decodesector(const uint8_t *bytes, SectorRec &sector);
void decodewall(const uint8_t *bytes, WallRec &wall);
void decodesprite(const uint8_t *bytes, SpriteRec &sprite);
void encodesector(const SectorRec &sector, uint8_t *bytes);
void encodewall(const WallRec &wall, uint8_t *bytes);
void encodesprite(const SpriteRec &sprite, uint8_t *bytes);

// Replaces the world with the map named `filename`, opened through `openresource` with
// `searchmode`; a trailing byte 0xFF is dropped from the name and forces search mode 1.
// The whole file is checked first: a missing file, a wrong version, counts outside the
// limits, a file shorter than its counts, a sprite whose sector or status is outside the
// limits, or a wall or sector that refers outside the map give -1 with a message, and then
// the world, the sprite lists and the start outputs are exactly as they were; the reason is
// printed and kept in mapfileproblem ("Map NAME refused: REASON").
// On success the sprite lists are rebuilt in file order (sprite i keeps index i), the
// seen-on-map bits are cleared, and `start.sector` is corrected to the sector that holds
// the start point (-1 when none does). Returns 0.
int loadmapfile(const char *filename, int searchmode, MapStart &start);

// The same for a map image already in memory; `what` names it in messages.
int loadmapbytes(std::span<const uint8_t> bytes, const char *what, MapStart &start);

// The byte image of a map. Counts must stay at or below 32767 (the loader accepts only
// counts within the limits); with more records the result is empty.
std::vector<uint8_t> encodemapfile(const MapStart &start, std::span<const SectorRec> sectorrecords,
                                   std::span<const WallRec> wallrecords,
                                   std::span<const SpriteRec> spriterecords);

// Writes `encodemapfile` of the records to `path`: 0, or -1 when the file cannot be written.
int writemapfile(const char *path, const MapStart &start, std::span<const SectorRec> sectorrecords,
                 std::span<const WallRec> wallrecords, std::span<const SpriteRec> spriterecords);
