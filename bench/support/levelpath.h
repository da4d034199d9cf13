// A fixed camera path through every area of a level: in each open sector the camera stands
// back from each of its open portals (up to four) and looks through it into the next rooms, and
// turns round at the sector's middle; the views look level, up and down in turn.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/angles.h"
#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "world/records.h"
#include "world/tables.h"

constexpr int32_t LEVELPATHEYE = 8192;  // eye height above the floor
constexpr int32_t LEVELPATHPORTALS = 4;  // portals looked through per sector, at most
constexpr int32_t LEVELPATHTURNS = 2;    // views turning round at the middle
constexpr int32_t LEVELPATHHORIZONS[3] = {100, 60, 140};

struct LevelView {
    int32_t x, y, z;
    int16_t angle, sector;
    int32_t horizon;
};

namespace levelpathdetail {

inline bool listed(const std::vector<int16_t>& list, int32_t s) {
    for (int16_t k : list) {
        if (k == s) return true;
    }
    return false;
}

// A view from (x, y) in the sector at eye height, or false when the spot is not inside it or
// the sector is too low to stand in.
inline bool viewfrom(int16_t sector, int32_t x, int32_t y, int32_t angle, int32_t horizon, LevelView& view) {
    if (pointinsector(x, y, sector) <= 0) return false;
    int32_t ceiling = 0, floor = 0;
    sectorheightsat(sector, x, y, ceiling, floor);
    if (floor - ceiling < 2048) return false;
    int32_t z = floor - LEVELPATHEYE;
    if (z < ceiling + 1024) z = (ceiling + floor) / 2;
    view = LevelView{x, y, z, static_cast<int16_t>(angle & 2047), sector, horizon};
    return true;
}

}  // namespace levelpathdetail

// The sectors that no chain of portals joins to `start`: areas that only a warp leads to, each
// a scene of its own, which the path leaves out.
inline std::vector<int16_t> sectorsapartfrom(int16_t start) {
    std::vector<bool> joined(static_cast<size_t>(sectortotal), false);
    std::vector<int16_t> queue = {start};
    joined[start] = true;
    while (!queue.empty()) {
        const SectorRec& sector = sectors[queue.back()];
        queue.pop_back();
        for (int32_t w = sector.firstwall; w < sector.firstwall + sector.wallcount; w++) {
            const int16_t next = walls[w].othersector;
            if (next < 0 || next >= sectortotal || joined[next]) continue;
            joined[next] = true;
            queue.push_back(next);
        }
    }
    std::vector<int16_t> apart;
    for (int16_t s = 0; s < sectortotal; s++)
        if (!joined[s]) apart.push_back(s);
    return apart;
}

// Sectors listed in `skipped` (the rooms behind mirrors) are left out, and so are closed ones.
inline std::vector<LevelView> levelpath(const std::vector<int16_t>& skipped) {
    using namespace levelpathdetail;
    std::vector<LevelView> path;
    int32_t count = 0;
    for (int16_t s = 0; s < sectortotal; s++) {
        const SectorRec& sector = sectors[s];
        if (sector.wallcount < 3 || listed(skipped, s)) continue;
        LevelView view{};
        int32_t portals = 0;
        for (int32_t w = sector.firstwall; w < sector.firstwall + sector.wallcount && portals < LEVELPATHPORTALS; w++) {
            const WallRec& wall = walls[w];
            if (wall.othersector < 0 || listed(skipped, wall.othersector)) continue;
            const SectorRec& other = sectors[wall.othersector];
            if (other.floorheight - other.ceilingheight < 2048) continue;  // a closed door
            const WallRec& next = walls[wall.nextpoint];
            const int32_t mx = (wall.x + next.x) / 2, my = (wall.y + next.y) / 2;
            const int32_t inward = vectorangle(next.x - wall.x, next.y - wall.y) + 512;
            for (const int32_t back : {1536, 1024, 512, 256}) {
                const int32_t x = mx + ((sinetable[(inward + 512) & 2047] * back) >> 14);
                const int32_t y = my + ((sinetable[inward & 2047] * back) >> 14);
                if (viewfrom(s, x, y, inward + 1024, LEVELPATHHORIZONS[count % 3], view)) {
                    path.push_back(view);
                    count++;
                    portals++;
                    break;
                }
            }
        }
        int64_t sx = 0, sy = 0;
        for (int32_t w = sector.firstwall; w < sector.firstwall + sector.wallcount; w++) {
            sx += walls[w].x;
            sy += walls[w].y;
        }
        const auto cx = static_cast<int32_t>(sx / sector.wallcount), cy = static_cast<int32_t>(sy / sector.wallcount);
        for (int32_t turn = 0; turn < LEVELPATHTURNS; turn++) {
            if (viewfrom(s, cx, cy, turn * 2048 / LEVELPATHTURNS + s * 97, LEVELPATHHORIZONS[count % 3], view)) {
                path.push_back(view);
                count++;
            }
        }
    }
    return path;
}
