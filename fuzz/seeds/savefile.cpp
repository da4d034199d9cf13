// Writes the seed corpus of the save loader fuzzer: saves of small built levels, one quiet and
// one with doors moving, monsters, pickups and shots in flight, made by the game's own save.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support/seedfile.h"
#include "game/app.h"
#include "game/effects/usesector.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/save/savefile.h"
#include "resources/cache.h"
#include "tools/builder/mapbuilder.h"
#include "world/palette.h"
#include "world/tables.h"

namespace {

// Builds a small level, writes it as a map file in a temporary directory, loads it with the game's
// own loader and saves it before and after forty ticks of play. The game keeps its state in
// globals, so the steps depend on their order: cache and tables first, then the player list, the
// level and the player's spawn. Each save is copied out as a seed and then read back as a check.
constexpr int32_t SEEDCACHEBYTES = 1 << 20;
constexpr int SEEDSHADES = 32;  // as the fuzz target's game
alignas(16) uint8_t cacheblock[SEEDCACHEBYTES];
uint8_t shadetable[SEEDSHADES * 256];

// Heights grow downwards: a ceiling of -16384 lies above the floor at 0, and a ceiling of 0 leaves
// the room shut.
SectorPlan room(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t ceiling, int16_t tag) {
    SectorPlan plan;
    WallSurface wall;
    wall.tile = 1;
    plan.loops.push_back(rectangleloop(x1, y1, x2, y2, wall));
    plan.ceiling.height = ceiling;
    plan.floor.height = 0;
    plan.primarytag = tag;
    return plan;
}

// Fields not set here stay zero, including z, which matches the floor height that room() gives.
SpriteRec thing(int32_t x, int32_t y, int16_t tile, int16_t status, int16_t sector) {
    SpriteRec s{};
    s.x = x;
    s.y = y;
    s.tile = tile;
    s.status = status;
    s.sector = sector;
    s.scalex = s.scaley = 64;
    s.clipradius = 32;
    return s;
}

// Two rooms joined by a door sector, with a monster, a pickup and a pod.
MapPlan level() {
    MapPlan plan;
    plan.sectors.push_back(room(0, 0, 2048, 2048, -16384, 0));
    // The door shares the line x = 2048 with the first room and x = 2176 with the second, and
    // starts closed.
    plan.sectors.push_back(room(2048, 768, 2176, 1280, 0, 6));
    plan.sectors.push_back(room(2176, 0, 4224, 2048, -16384, 0));
    plan.start = {1024, 1024, -8192, 0, 0};
    // The last argument is the sector, numbered in the order the rooms were added, so 2 is the far
    // room.
    plan.sprites.push_back(thing(3000, 1000, 110, 1, 2));
    plan.sprites.push_back(thing(500, 1500, 76, 0, 0));
    plan.sprites.push_back(thing(3500, 300, 114, 0, 2));
    return plan;
}

std::vector<uint8_t> readfile(const char *name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    char work[] = "/tmp/saveseeds-XXXXXX";
    // mkdtemp fills in the X characters in place, so the name must be a writable array; rmdir uses
    // it again at the end.
    if (mkdtemp(work) == nullptr || chdir(work) != 0) return 1;
    initcache(cacheblock, SEEDCACHEBYTES);
    buildsqrttables();
    shadecount = SEEDSHADES;
    lookuptables[0] = shadetable;
    BuiltMap map;
    std::string error;
    if (buildmap(level(), map, error) != 0) {
        std::fprintf(stderr, "seed level refused: %s\n", error.c_str());
        return 1;
    }
    if (writemapfile("seed.map", map.start, map.sectors, map.walls, map.sprites) != 0) return 1;
    makesingleplayerlist();
    if (setuplevel("seed.map") != 0) return 1;
    spawnplayer(0);
    writesavefile();
    writeseed(directory, "quiet.gam", readfile(SAVEFILENAME));
    // A failed read-back is only reported: the seed stays and the exit status is unaffected.
    if (readsavefile() != 0) std::fprintf(stderr, "the quiet seed does not load\n");

    usesector(1);
    for (int t = 0; t < 40; ++t) {
        // The third field cycles through 0 to 9, and the last is set on ticks 0, 7, 14, 21, 28 and
        // 35.
        playermove[0] = {20, 0, static_cast<int8_t>(t % 10), 0, static_cast<uint16_t>(t % 7 == 0 ? 0x2800 : 0)};
        queueplayermoves();
        runtick();
    }
    writesavefile();
    writeseed(directory, "busy.gam", readfile(SAVEFILENAME));
    if (readsavefile() != 0) std::fprintf(stderr, "the busy seed does not load\n");
    // rmdir removes only an empty directory, so both files go first.
    std::remove(SAVEFILENAME);
    std::remove("seed.map");
    if (chdir("/") == 0) rmdir(work);
    return 0;
}
