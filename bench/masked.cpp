// Prints the speed of the masked pass (sprites, voxel models, masked and translucent walls) on
// the demo level over a fixed camera path, and of the 2D drawing: full-screen, scaled, rotated
// and translucent tiles and lines of text, all into an 8-bit frame in memory at 640 x 480.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/camerapath.h"
#include "render/classic/masked.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/rotatetile.h"
#include "render/classic/scan.h"
#include "render/classic/sky.h"
#include "render/classic/spans.h"
#include "render/classic/text.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "system/video.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"
#include "world/voxels.h"

namespace {

// Loads the demo data, points the renderer's globals at a frame in memory instead of opening a
// window, and draws from there. The masked pass needs a scene drawn before it, so its cost is
// found by difference: the camera path is timed with the solid scene alone and again with both.
// The tile and text cases then draw over the same frame, so what they cover does not matter.
constexpr int REPEATS = 200;
// Each row is 4 bytes longer than its visible part, so rows start 644 bytes apart.
constexpr int WIDTH = 640, HEIGHT = 480, PITCH = WIDTH + 4;

template <typename Step>
double seconds(int count, Step step) {
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < count; i++) step(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace

int main(int argc, char** argv) {
    const char* directory = argc > 1 ? argv[1] : "data";
    // The file names below are relative, so this has to come before any of them is opened.
    if (chdir(directory) != 0) {
        std::fprintf(stderr, "bench_masked: no data directory %s (give the generated data set)\n", directory);
        return 1;
    }
    readtablesfile();
    readpalettefile();
    if (lookuptables[0] == nullptr || loadpics("tiles000.art", 1 << 20) != 0) {
        std::fprintf(stderr, "bench_masked: palette or art missing in %s\n", directory);
        return 1;
    }
    settranslucencytable(blendtable);
    setflatspanshade(lookuptables[0]);
    resetvoxels();
    // The models are optional: a tile is tied to its voxel only if that loads, and the benchmark
    // goes on either way.
    if (loadvoxel(0, "voxel000.dmq") == 0) tilevoxel[120] = 0;
    if (loadvoxel(1, "voxel001.dmq") == 0) tilevoxel[110] = 1;
    MapStart start{};
    if (loadmapfile("vozuzaro.map", 0, start) != 0 || start.sector < 0) {
        std::fprintf(stderr, "bench_masked: cannot load vozuzaro.map from %s\n", directory);
        return 1;
    }
    const std::vector<CameraView> path = camerapath(start);
    skytilebits = 1;

    std::vector<uint8_t> frame(static_cast<size_t>(PITCH) * HEIGHT);
    // The renderer writes straight into this vector, so it must keep its size and outlive all the
    // drawing; the pointer is cleared at the end.
    framebase = frame.data();
    framepitch = PITCH;
    framebytes = PITCH * HEIGHT;
    setscreensize(WIDTH, HEIGHT);
    // These globals are set by hand because no video mode is opened here.
    gamemodeset = true;
    rendermode = 0;
    modedepth = 8;

    auto solid = [&](int i) {
        const CameraView& v = path[i];
        drawscene(v.x, v.y, v.z, v.angle, 100, v.sector);
    };
    int64_t items = 0;
    auto both = [&](int i) {
        solid(i);
        // Counted after drawscene has gathered the view's items and before drawmasked draws them.
        items += scenespritecount + maskedwallcount;
        drawmasked();
    };
    // An untimed first pass over the path, so that loading tiles and warming caches does not fall
    // on the solid timing; its items are then dropped from the count.
    seconds(CAMERAPATHVIEWS, both);
    items = 0;
    const double solidtime = seconds(CAMERAPATHVIEWS, solid);
    const double bothtime = seconds(CAMERAPATHVIEWS, both);
    // For example, 0.20 s for the solid scenes and 0.26 s for both leave 0.06 s for the masked
    // pass.
    const double masked = bothtime - solidtime;
    std::printf("masked pass %dx%d: %d views, %.0f items, %.3f ms per view, %.2f us per item\n", WIDTH,
                HEIGHT, CAMERAPATHVIEWS, static_cast<double>(items), masked * 1e3 / CAMERAPATHVIEWS,
                items > 0 ? masked * 1e6 / static_cast<double>(items) : 0.0);

    struct TileCase {
        const char* name;
        // Fixed point with 16 fraction bits: 65536 * 2 is a zoom of 2.0, which takes the 320 x 32
        // tile to twice its size.
        int32_t zoom;
        int16_t angle;
        uint8_t flags;
    };
    const TileCase tiles[] = {
        {"full-screen opaque", 65536 * 2, 0, ROTATE_VIRTUALSCREEN | ROTATE_OPAQUE},
        {"scaled masked", 65536 * 2, 0, ROTATE_VIRTUALSCREEN},
        {"rotated masked", 65536 * 2, 300, ROTATE_VIRTUALSCREEN},
        {"translucent", 65536 * 2, 0, ROTATE_VIRTUALSCREEN | ROTATE_TRANSLUCENT},
    };
    const int16_t tile = 87;  // the status bar, 320 x 32
    for (const TileCase& c : tiles) {
        const double time = seconds(REPEATS, [&](int) {
            // The position is in the same fixed point, (160, 100) being the middle of a 320 x 200
            // virtual screen; the last four arguments are the clip corners in real pixels, both
            // ends included.
            rotatetile(160 << 16, 100 << 16, c.zoom, c.angle, tile, 0, 0, c.flags, 0, 0, WIDTH - 1, HEIGHT - 1);
        });
        std::printf("rotatetile %s (tile %d at zoom %.1f): %.1f us per call\n", c.name, tile,
                    c.zoom / 65536.0, time * 1e6 / REPEATS);
    }
    const char line[] = "The quick brown fox jumps over the lazy dog 0123456789 ()[]";
    // Each line starts 8 rows lower and wraps at 472: call 58 draws at 464, call 59 at 0 again, so
    // the text stays inside the frame.
    const double texttime = seconds(REPEATS, [&](int i) { printtext8(0, (i * 8) % (HEIGHT - 8), 31, -1, line, 0); });
    std::printf("printtext8: %.2f us per line of %zu characters\n", texttime * 1e6 / REPEATS, sizeof line - 1);

    framebase = nullptr;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this peak in KiB, and it covers the whole run, loading included.
    std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
