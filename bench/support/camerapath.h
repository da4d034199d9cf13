// The fixed camera path the renderer benchmarks draw: a spiral around the map's start.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "world/mapfile.h"
#include "world/tables.h"

constexpr int CAMERAPATHVIEWS = 240;
constexpr int32_t CAMERAEYEHEIGHT = 40 << 8;

struct CameraView {
    int32_t x, y, z;
    int16_t angle, sector;
};

// A spiral around the start that turns all the way round several times; points that fall
// outside the map stay at the last point inside it.
inline std::vector<CameraView> camerapath(const MapStart& start) {
    std::vector<CameraView> path;
    CameraView last{start.x, start.y, start.z, start.angle, start.sector};
    for (int i = 0; i < CAMERAPATHVIEWS; i++) {
        const int16_t angle = static_cast<int16_t>((start.angle + i * 37) & 2047);
        const int32_t radius = (i % 60) * 48;
        const int32_t x = start.x + ((radius * sinetable[(angle + 512) & 2047]) >> 14);
        const int32_t y = start.y + ((radius * sinetable[angle]) >> 14);
        int16_t sector = last.sector;
        locatesector(x, y, sector);
        if (sector >= 0) last = CameraView{x, y, floorheightat(sector, x, y) - CAMERAEYEHEIGHT, angle, sector};
        last.angle = angle;
        path.push_back(last);
    }
    return path;
}
