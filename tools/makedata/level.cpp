// The demo level: its areas built into one map, checked, written, read back, and reviewed.
#include "tools/makedata/level.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/makedata/level_parts.h"
#include "tools/makedata/level_review.h"
#include "world/mapfile.h"

namespace {

// Collects the area plans into one MapPlan, has buildmap turn it into map records, and saves and
// verifies the result. The area builders append to the same plan in turn, and the landmarks filled
// in along the way are dropped once the plan is complete. Writing stops at the first failure, so
// the plan picture is made only for a map that has loaded back correctly.
MapPlan demolevelplan() {
    MapPlan plan;
    LevelLandmarks landmarks;
    buildstarthall(plan, landmarks);
    buildstairsandterrace(plan);
    buildgallery(plan);
    buildcourtyard(plan);
    buildmachinehall(plan);
    buildtrainline(plan);
    buildden(plan);
    buildgarden(plan);
    return plan;
}

}  // namespace

int builddemolevel(BuiltMap& map, std::string& error) { return buildmap(demolevelplan(), map, error); }

int writedemolevel(const char* dir) {
    BuiltMap map;
    std::string error;
    if (builddemolevel(map, error) < 0) {
        std::fprintf(stderr, "vozuzaro.map refused: %s\n", error.c_str());
        return -1;
    }
    const std::filesystem::path directory(dir);
    const std::string mappath = (directory / "vozuzaro.map").string();
    if (writemapfile(mappath.c_str(), map.start, map.sectors, map.walls, map.sprites) < 0) {
        std::fprintf(stderr, "cannot write %s\n", mappath.c_str());
        return -1;
    }
    MapStart loaded{};
    // loadmapfile leaves its counts in the engine's globals sectortotal and walltotal, so they are
    // compared right after the load. The check covers the sector count, the wall count and the
    // start sector; a file that fails it stays on disk.
    if (loadmapfile(mappath.c_str(), 0, loaded) < 0 || sectortotal != static_cast<int>(map.sectors.size()) ||
        walltotal != static_cast<int>(map.walls.size()) || loaded.sector != map.start.sector) {
        std::fprintf(stderr, "%s does not read back as it was written\n", mappath.c_str());
        return -1;
    }
    // A failure to create the directory is not reported here: writing the picture into it would
    // then fail and give the -1.
    std::error_code ignored;
    std::filesystem::create_directories(directory / "review", ignored);
    const std::string planpath = (directory / "review" / "plan.png").string();
    return writelevelplan(planpath, map, levelfeaturenotes(map)) ? 0 : -1;
}
