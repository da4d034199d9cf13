// Writes the seed maps of the map loader fuzz target into the directory argv[1].
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "world/mapfile.h"

namespace {

// Collects the parts of a map in memory and saves them with the game's own map writer. Sectors are
// added one at a time, each appending its walls to the shared list, so wall and sector numbers
// follow from the order of the calls. Portal links are given as those final numbers and may point
// to a sector not yet added.
struct SeedMap {
    MapStart start{};
    std::vector<SectorRec> sectors;
    std::vector<WallRec> walls;
    std::vector<SpriteRec> sprites;
};

// A sector of one loop through the points; `portals` gives each wall's other wall and sector.
void addsector(SeedMap &map, std::initializer_list<std::pair<int32_t, int32_t>> points,
               std::initializer_list<std::pair<int16_t, int16_t>> portals = {}) {
    SectorRec sector{};
    // Taken before any wall is appended, so it is the index of this sector's first wall.
    sector.firstwall = static_cast<int16_t>(map.walls.size());
    sector.wallcount = static_cast<int16_t>(points.size());
    sector.ceilingheight = -16384;
    sector.floorheight = 0;
    map.sectors.push_back(sector);
    auto portal = portals.begin();
    for (const auto &[x, y] : points) {
        WallRec wall{};
        wall.x = x;
        wall.y = y;
        const auto index = static_cast<int16_t>(map.walls.size());
        // The last wall points back to the first, closing the loop: in a second sector of four
        // walls, 4 to 7, wall 7 is followed by 4.
        wall.nextpoint = index + 1 == sector.firstwall + sector.wallcount
                             ? sector.firstwall
                             : static_cast<int16_t>(index + 1);
        wall.otherwall = -1;
        wall.othersector = -1;
        // The portal list may be shorter than the points; walls beyond its end keep -1, meaning no
        // neighbour.
        if (portal != portals.end()) {
            wall.otherwall = portal->first;
            wall.othersector = portal->second;
            ++portal;
        }
        map.walls.push_back(wall);
    }
}

// Fields not set here stay zero.
SpriteRec sprite(int32_t x, int32_t y, int16_t sector, int16_t status, int16_t flags) {
    SpriteRec s{};
    s.x = x;
    s.y = y;
    s.sector = sector;
    s.status = status;
    s.flags = flags;
    s.scalex = 64;
    s.scaley = 64;
    return s;
}

bool write(const std::string &path, const SeedMap &map) {
    if (writemapfile(path.c_str(), map.start, map.sectors, map.walls, map.sprites) == 0)
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s directory\n", argv[0]);
        return 1;
    }
    const std::string directory = argv[1];

    SeedMap empty;
    SeedMap room;
    addsector(room, {{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}});
    room.start = {512, 512, 0, 512, 0};
    room.sprites.push_back(sprite(300, 300, 0, 0, 0x0031));

    SeedMap pair;  // two rooms joined through walls 1 and 7, the first with a sloped floor
    // Wall 1 runs from (1024, 0) to (1024, 1024) and wall 7 runs back along the same edge. Each
    // must name the other and its sector, hence {7, 1} here and {1, 0} in the second room.
    addsector(pair, {{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}, {{-1, -1}, {7, 1}});
    addsector(pair, {{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}},
              {{-1, -1}, {-1, -1}, {-1, -1}, {1, 0}});
    pair.sectors[0].floorflags = PLANE_SLOPED;
    pair.sectors[0].floorslope = -512;
    pair.start = {1500, 500, 0, 0, 0};
    pair.sprites.push_back(sprite(200, 200, 0, 1, 1));
    pair.sprites.push_back(sprite(1500, 200, 1, 1, 0));
    pair.sprites.push_back(sprite(1000, 900, 0, 3, 48));

    // The first failed write skips the rest and makes the program return 1.
    const bool written = write(directory + "/empty.map", empty) &&
                         write(directory + "/room.map", room) &&
                         write(directory + "/pair.map", pair);
    return written ? 0 : 1;
}
