// Raw test maps: loops of walls, portal joining, sprites, and the file image.
#include "tests/support/mapwriter.h"

namespace {

// Builds map records in memory and turns them into a map file image, which installing loads from
// bytes, not from disk. Each sector owns one run of walls starting at firstwall, so its extra
// loops have to be added before the next room. Portals are found by comparing the coordinates of
// the walls present at that moment, so joining comes after the rooms and loops.
void appendloop(TestMap &map, std::initializer_list<MapPoint> points) {
    const auto first = static_cast<int16_t>(map.walls.size());
    const auto count = static_cast<int16_t>(points.size());
    int16_t index = first;
    for (const MapPoint &point : points) {
        WallRec wall{};
        wall.x = point.x;
        wall.y = point.y;
        // With first 4 and four points, walls 4, 5 and 6 lead to 5, 6 and 7, and wall 7 leads back
        // to 4.
        wall.nextpoint = static_cast<int16_t>(index + 1 == first + count ? first : index + 1);
        wall.otherwall = -1;
        wall.othersector = -1;
        wall.repeatx = 8;
        wall.repeaty = 8;
        map.walls.push_back(wall);
        index++;
    }
    map.sectors.back().wallcount = static_cast<int16_t>(map.sectors.back().wallcount + count);
}

}  // namespace

int addroom(TestMap &map, std::initializer_list<MapPoint> points, int32_t ceilingz,
            int32_t floorz) {
    SectorRec sector{};
    // Taken before the loop is appended, so it is the index that the loop's first wall gets.
    sector.firstwall = static_cast<int16_t>(map.walls.size());
    sector.ceilingheight = ceilingz;
    sector.floorheight = floorz;
    map.sectors.push_back(sector);
    appendloop(map, points);
    return static_cast<int>(map.sectors.size()) - 1;
}

void addloop(TestMap &map, std::initializer_list<MapPoint> points) {
    appendloop(map, points);
}

void joinportals(TestMap &map) {
    std::vector<int16_t> owner(map.walls.size(), -1);
    for (size_t s = 0; s < map.sectors.size(); s++)
        for (int w = 0; w < map.sectors[s].wallcount; w++)
            owner[map.sectors[s].firstwall + w] = static_cast<int16_t>(s);
    for (size_t a = 0; a < map.walls.size(); a++) {
        const WallRec &wa = map.walls[a];
        const WallRec &na = map.walls[wa.nextpoint];
        for (size_t b = 0; b < map.walls.size(); b++) {
            const WallRec &wb = map.walls[b];
            const WallRec &nb = map.walls[wb.nextpoint];
            // Each wall must start where the other ends: (0, 0) to (1024, 0) pairs with (1024, 0)
            // to (0, 0), but not with a second wall running the same way.
            if (a == b || wa.x != nb.x || wa.y != nb.y || na.x != wb.x || na.y != wb.y) continue;
            map.walls[a].otherwall = static_cast<int16_t>(b);
            map.walls[a].othersector = owner[b];
        }
    }
}

int addtestsprite(TestMap &map, int32_t x, int32_t y, int32_t z, int16_t sector, int16_t status) {
    SpriteRec sprite{};
    sprite.x = x;
    sprite.y = y;
    sprite.z = z;
    sprite.sector = sector;
    sprite.status = status;
    sprite.scalex = 64;
    sprite.scaley = 64;
    map.sprites.push_back(sprite);
    return static_cast<int>(map.sprites.size()) - 1;
}

std::vector<uint8_t> testmapbytes(const TestMap &map) {
    return encodemapfile(map.start, map.sectors, map.walls, map.sprites);
}

int installtestmap(const TestMap &map) {
    MapStart start = map.start;
    return loadmapbytes(testmapbytes(map), "test map", start);
}
