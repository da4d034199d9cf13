// Prints the speed of the classic renderer over the whole demo level: a fixed camera path
// through every sector, each frame composed by the game (wall and floor mirrors, skies, the
// masked pass, the status bar) into an 8-bit frame in memory. For each size (WIDTHxHEIGHT on
// the command line, by default 320x200, 640x480, 1024x768 and 1600x1200): frames per second,
// ns per pixel, the split of the time between the renderer's stages and what a frame draws on
// average (each time the fastest of five passes), and the polygonal software renderers' speed
// on the same views at 640x480. With --frames N only the first N views are drawn, once to warm
// up and once in `countedframe`, for instruction counts under callgrind, with the CRC-32 of
// their pixels (for the same command line: the sizes drawn before one move its animations):
//   valgrind --tool=callgrind --toggle-collect='*countedframe*' bench_render data --frames 60 640x480
// With --mode N as well, the counted frames are those the comparison of the render modes times,
// drawn in mode N (0, 1, 2, or 3 on a display, read back from OpenGL), and the CRC-32 of their
// pixels tells whether a change of the renderer moved any:
//   valgrind --tool=callgrind --toggle-collect='*countedframe*' bench_render data --frames 60 --mode 2 640x480
// Mode 3 filters its textures as "gltexturemode" does from the engine's start (3, mipmapped and
// bilinear); --gltexturemode N chooses another filter.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/levelpath.h"
#include "bench/support/polygonmodes.h"
#include "game/app.h"
#include "game/effects/effects.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/players.h"
#include "game/screen/pool.h"
#include "game/screen/screen.h"
#include "game/screen/statusbar.h"
#include "render/classic/camera.h"
#include "render/classic/cpuvariants.h"
#include "render/classic/renderstats.h"
#include "render/classic/view.h"
#include "render/polygon/models.h"
#include "render/polygon/texturecache.h"
#include "system/environment.h"
#include "system/frame.h"
#include "system/video.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/tables.h"
#include "world/tiles.h"
#include "world/voxels.h"

namespace {

struct ScreenSize {
    int width, height;
};

uint64_t nanosecondsnow() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// One frame of the game's screen from a view of the path: the 3D view with its mirrors and
// the masked pass, and with `statusbar` the status bar redrawn below it.
void benchframe(const LevelView& view, bool statusbar) {
    PlayerRec& me = players[0];
    me.x = me.previousx = view.x;
    me.y = me.previousy = view.y;
    me.z = me.previousz = view.z;
    me.angle = me.previousangle = view.angle;
    me.horizon = me.previoushorizon = view.horizon;
    me.sector = view.sector;
    if (statusbar) drawstatusbar();
    drawgamescreen(0, 65536);
}

// The frames whose instructions are counted (3D views only); not inlined, so that callgrind
// can find it.
[[gnu::noinline]] void countedframe(const LevelView& view) { benchframe(view, false); }

constexpr int TIMEDPASSES = 5;  // the fastest pass counts: other work on the machine only slows one down

template <typename Draw>
double secondsfor(const std::vector<LevelView>& path, Draw draw) {
    double best = 0;
    for (int pass = 0; pass < TIMEDPASSES; pass++) {
        const uint64_t begin = nanosecondsnow();
        for (const LevelView& view : path) draw(view);
        const double seconds = static_cast<double>(nanosecondsnow() - begin) * 1e-9;
        if (pass == 0 || seconds < best) best = seconds;
    }
    return best;
}

const char* const STAGENAMES[RENDERSTAGECOUNT] = {"other", "scan", "walls", "flat planes", "sloped planes",
                                                  "sky", "masked", "2D"};

}  // namespace

int main(int argc, char** argv) {
    const char* directory = "data";
    int framelimit = 0;
    int countedmode = -1;  // the game's classic frames
    std::vector<ScreenSize> sizes;
    for (int i = 1; i < argc; i++) {
        ScreenSize size{};
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            framelimit = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--gltexturemode") == 0 && i + 1 < argc) {
            texturemode = std::atoi(argv[++i]);
            if (texturemode < 0 || texturemode >= TEXTUREMODECOUNT) {
                std::fprintf(stderr, "bench_render: --gltexturemode takes 0 to %d\n", TEXTUREMODECOUNT - 1);
                return 1;
            }
        } else if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
            countedmode = std::atoi(argv[++i]);
            if (countedmode < 0 || countedmode > 3) {
                std::fprintf(stderr, "bench_render: --mode takes 0, 1, 2 or 3\n");
                return 1;
            }
        } else if (std::sscanf(argv[i], "%dx%d", &size.width, &size.height) == 2 && size.width >= 64 &&
                   size.height >= 64 && size.width <= 1600 && size.height <= 1200) {
            sizes.push_back(size);
        } else {
            directory = argv[i];
        }
    }
    if (sizes.empty()) sizes = {{320, 200}, {640, 480}, {1024, 768}, {1600, 1200}};
    if (chdir(directory) != 0) {
        std::fprintf(stderr, "bench_render: no data directory %s (give the generated data set)\n", directory);
        return 1;
    }
    readenvironment();  // TORVEX_NOFOG as the game reads it
    // The pixel routines the engine's start-up would choose (TORVEX_NOP6=TRUE keeps the first ones).
    checkp6setting();
    if (optimisedroutines) selectcpuvariants();
    readtablesfile();
    readpalettefile();
    if (lookuptables[0] == nullptr || loadpics("tiles000.art", 1 << 20) != 0) {
        std::fprintf(stderr, "bench_render: palette or art missing in %s\n", directory);
        return 1;
    }
    resetvoxels();
    resetmodels();  // as the engine's start does: no tile is bound to a model
    if (loadvoxel(0, "voxel000.dmq") == 0) tilevoxel[120] = 0;
    if (loadvoxel(1, "voxel001.dmq") == 0) tilevoxel[110] = 1;
    makesingleplayerlist();
    if (setuplevel("vozuzaro.map") != 0) {
        std::fprintf(stderr, "bench_render: cannot load vozuzaro.map from %s\n", directory);
        return 1;
    }
    spawnplayer(0);
    buildgametables();
    gameclock = 1000;  // past the level-start picture
    basepalette[255 * 3] = basepalette[255 * 3 + 1] = basepalette[255 * 3 + 2] = 0;  // as the game sets it
    std::vector<int16_t> skipped = sectorsapartfrom(players[0].sector);
    for (int32_t m = 0; m < mirrorcount && m < MIRRORLIMIT; m++) skipped.push_back(mirrors[m].sector);
    std::vector<LevelView> path = levelpath(skipped);
    if (framelimit > 0 && static_cast<size_t>(framelimit) < path.size()) path.resize(framelimit);
    const auto frames = static_cast<int>(path.size());
    std::printf("path: %d views through every open sector joined to the start but the rooms behind mirrors\n",
                frames);
    std::vector<CameraView> views;
    for (const LevelView& view : path) views.push_back(CameraView{view.x, view.y, view.z, view.angle, view.sector});
    if (framelimit > 0 && countedmode >= 0) {
        for (const ScreenSize& size : sizes) {
            const uint32_t checksum = countedmode == 3 ? countopenglmode(views, size.width, size.height)
                                                       : countpolygonmode(views, size.width, size.height, countedmode);
            std::printf("render mode %d %dx%d: %d frames counted, frames' CRC-32 %08x\n", countedmode, size.width,
                        size.height, frames, checksum);
        }
        return 0;
    }

    for (const ScreenSize& size : sizes) {
        std::vector<uint8_t> frame(static_cast<size_t>(size.width) * size.height);
        framebase = frame.data();
        framepitch = size.width;
        framebytes = size.width * size.height;
        setscreensize(size.width, size.height);
        gamemodeset = true;
        rendermode = 0;
        modedepth = 8;
        viewsize = static_cast<int16_t>(size.width);
        setviewsizewindow();
        const double screenpixels = static_cast<double>(size.width) * size.height * frames;
        const double viewpixels = static_cast<double>(viewwidth) * viewheight * frames;

        for (const LevelView& view : path) benchframe(view, true);
        if (framelimit > 0) {
            uint32_t checksum = 0;
            for (const LevelView& view : path) {
                countedframe(view);
                checksum = crc32(frame.data(), frame.size(), checksum);
            }
            std::printf("render %dx%d: %d frames counted, %.0f pixels of 3D view, frames' CRC-32 %08x\n", size.width,
                        size.height, frames, viewpixels, checksum);
            continue;
        }
        resetrenderstats();
        for (const LevelView& view : path) benchframe(view, false);
        const RenderStatsRec counts = renderstats;
        const double viewseconds = secondsfor(path, [](const LevelView& view) { benchframe(view, false); });
        const double screenseconds = secondsfor(path, [](const LevelView& view) { benchframe(view, true); });

        renderstageclock = nanosecondsnow;
        resetrenderstats();
        for (const LevelView& view : path) benchframe(view, true);
        enterrenderstage(RENDERSTAGE_OTHER);
        renderstageclock = nullptr;
        uint64_t total = 0;
        for (uint64_t t : renderstats.stagetime) total += t;

        std::printf("render %dx%d: 3D view %dx%d with sprites %.1f frames per second, %.3f ns per pixel; "
                    "with the status bar %.1f frames per second, %.3f ns per screen pixel\n",
                    size.width, size.height, viewwidth, viewheight, frames / viewseconds,
                    viewseconds * 1e9 / viewpixels, frames / screenseconds, screenseconds * 1e9 / screenpixels);
        std::printf("  time:");
        for (int s = 1; s < RENDERSTAGECOUNT; s++) {
            std::printf(" %s %.1f%%,", STAGENAMES[s], 100.0 * static_cast<double>(renderstats.stagetime[s]) / static_cast<double>(total));
        }
        std::printf(" other %.1f%%\n", 100.0 * static_cast<double>(renderstats.stagetime[0]) / static_cast<double>(total));
        std::printf("  per frame: %.1f walls, %.1f sectors, %.1f planes, %.1f sprites\n",
                    static_cast<double>(counts.walls) / frames, static_cast<double>(counts.sectors) / frames,
                    static_cast<double>(counts.planes) / frames, static_cast<double>(counts.sprites) / frames);
    }
    framebase = nullptr;
    if (framelimit == 0) {
        // The polygonal software renderers on the same views, for comparison.
        benchpolygonmodes(views, 640, 480);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
