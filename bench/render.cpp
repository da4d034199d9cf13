// Prints the speed of the classic renderer's solid pass on the demo level (walls, floors,
// ceilings, slopes and skies): a fixed camera path of 240 views drawn into an 8-bit frame in
// memory at 640 x 480 and 1280 x 1024.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/camerapath.h"
#include "bench/support/polygonmodes.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/scan.h"
#include "render/classic/sky.h"
#include "render/classic/spans.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

int main(int argc, char** argv) {
    const char* directory = argc > 1 ? argv[1] : "data";
    if (chdir(directory) != 0) {
        std::fprintf(stderr, "bench_render: no data directory %s (give the generated data set)\n", directory);
        return 1;
    }
    readtablesfile();
    readpalettefile();
    if (lookuptables[0] == nullptr || loadpics("tiles000.art", 1 << 20) != 0) {
        std::fprintf(stderr, "bench_render: palette or art missing in %s\n", directory);
        return 1;
    }
    settranslucencytable(blendtable);
    setflatspanshade(lookuptables[0]);
    MapStart start{};
    if (loadmapfile("vozuzaro.map", 0, start) != 0 || start.sector < 0) {
        std::fprintf(stderr, "bench_render: cannot load vozuzaro.map from %s\n", directory);
        return 1;
    }
    const std::vector<CameraView> path = camerapath(start);
    skytilebits = 1;  // the game's width for the demo level's two-panel sky

    const int sizes[2][2] = {{640, 480}, {1280, 1024}};
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1], pitch = width + 4;
        std::vector<uint8_t> frame(static_cast<size_t>(pitch) * height);
        framebase = frame.data();
        framepitch = pitch;
        framebytes = pitch * height;
        setscreensize(width, height);
        gamemodeset = true;
        rendermode = 0;
        for (const CameraView& view : path) drawscene(view.x, view.y, view.z, view.angle, 100, view.sector);
        const auto begin = std::chrono::steady_clock::now();
        for (const CameraView& view : path) drawscene(view.x, view.y, view.z, view.angle, 100, view.sector);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        const double pixels = static_cast<double>(width) * height * CAMERAPATHVIEWS;
        std::printf("render %dx%d: %d views, %.1f frames per second, %.2f ns per pixel\n", width,
                    height, CAMERAPATHVIEWS, CAMERAPATHVIEWS / seconds, seconds * 1e9 / pixels);
        framebase = nullptr;
    }
    benchpolygonmodes(path, 640, 480);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
