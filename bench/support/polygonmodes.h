// The polygonal software renderers beside the classic one on the same camera path: frames per
// second and nanoseconds per pixel of each render mode at one screen size.
#pragma once

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/camerapath.h"
#include "render/classic/masked.h"
#include "render/classic/scan.h"
#include "render/classic/view.h"
#include "system/frame.h"

inline double timecamerapath(const std::vector<CameraView>& path, int mode) {
    rendermode = mode;
    for (const CameraView& view : path) drawscene(view.x, view.y, view.z, view.angle, 100, view.sector);
    const auto begin = std::chrono::steady_clock::now();
    for (const CameraView& view : path) {
        drawscene(view.x, view.y, view.z, view.angle, 100, view.sector);
        drawmasked();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Solid pass and masked pass of modes 0, 1 and 2 into an 8-bit frame in memory.
inline void benchpolygonmodes(const std::vector<CameraView>& path, int width, int height) {
    const int pitch = width + 4;
    std::vector<uint8_t> frame(static_cast<size_t>(pitch) * height);
    framebase = frame.data();
    framepitch = pitch;
    framebytes = pitch * height;
    setscreensize(width, height);
    gamemodeset = true;
    const double pixels = static_cast<double>(width) * height * path.size();
    double classic = 0.0;
    for (int mode : {0, 1, 2}) {
        const double seconds = timecamerapath(path, mode);
        if (mode == 0) classic = seconds;
        std::printf("render mode %d %dx%d with sprites: %zu views, %.1f frames per second, %.2f ns per pixel (%.2fx mode 0)\n",
                    mode, width, height, path.size(), path.size() / seconds, seconds * 1e9 / pixels, seconds / classic);
    }
    rendermode = 0;
    framebase = nullptr;
}
