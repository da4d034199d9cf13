// Raw test maps: records given directly, with helpers for loops and portals.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "world/mapfile.h"

struct MapPoint {
    int32_t x;
    int32_t y;
};

struct TestMap {
    MapStart start{};
    std::vector<SectorRec> sectors;
    std::vector<WallRec> walls;
    std::vector<SpriteRec> sprites;
};

// Appends a sector of one loop through `points` (each wall runs to the next point, the last
// back to the first); its walls are solid until `joinportals`. Returns the sector's index.
int addroom(TestMap &map, std::initializer_list<MapPoint> points, int32_t ceilingz = -8192,
            int32_t floorz = 0);

// Adds another loop (a hole, say) to the most recently added sector.
void addloop(TestMap &map, std::initializer_list<MapPoint> points);

// Makes a portal pair of every two walls that run opposite ways along the same edge.
void joinportals(TestMap &map);

// Appends a sprite at the point in the given sector and status list; returns its index.
int addtestsprite(TestMap &map, int32_t x, int32_t y, int32_t z, int16_t sector, int16_t status);

// The file image of the map.
std::vector<uint8_t> testmapbytes(const TestMap &map);

// Loads the map into the world as a map file would; 0 or -1 as `loadmapbytes`.
int installtestmap(const TestMap &map);
