// The polygonal renderers beside the classic one on the same camera path: frames per second and
// nanoseconds per pixel of each render mode at one screen size, and OpenGL (mode 3) with its
// texture-cache look-ups and draw calls per frame when a display offers an OpenGL context. Each
// figure is the fastest of a few passes over the path: other work on the machine only slows one
// down.
#pragma once

#include <SDL_opengl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/camerapath.h"
#include "bench/support/driverthreads.h"
#include "pictures/crc32.h"
#include "render/classic/masked.h"
#include "render/classic/scan.h"
#include "render/classic/view.h"
#include "render/polygon/glbatch.h"
#include "render/polygon/polygons.h"
#include "render/polygon/texturecache.h"
#include "system/frame.h"
#include "system/glcontext.h"
#include "system/system.h"

// One view's solid pass and masked pass.
inline void drawcameraview(const CameraView& view) {
    drawscene(view.x, view.y, view.z, view.angle, 100, view.sector);
    drawmasked();
}

constexpr int POLYGONMODEPASSES = 5;

// Seconds of the fastest pass of `draw` over the path, after one pass to warm up.
template <typename Draw>
double fastestpass(Draw draw) {
    draw();
    double best = 0.0;
    for (int pass = 0; pass < POLYGONMODEPASSES; pass++) {
        const auto begin = std::chrono::steady_clock::now();
        draw();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (pass == 0 || seconds < best) best = seconds;
    }
    return best;
}

inline double timecamerapath(const std::vector<CameraView>& path, int mode) {
    rendermode = mode;
    return fastestpass([&] {
        for (const CameraView& view : path) drawcameraview(view);
    });
}

// The 8-bit frame in memory that the modes are compared in, with a pitch wider than the screen.
inline void usecomparisonframe(std::vector<uint8_t>& frame, int width, int height) {
    const int pitch = width + 4;
    frame.assign(static_cast<size_t>(pitch) * height, 0);
    framebase = frame.data();
    framepitch = pitch;
    framebytes = pitch * height;
    setscreensize(width, height);
    gamemodeset = true;
}

// A view of the comparison whose instructions are counted; not inlined, so that callgrind can
// find it.
[[gnu::noinline]] inline void countedframeofcomparison(const CameraView& view) { drawcameraview(view); }

// The path in `mode`, once to warm up and once counted; the CRC-32 of the counted frames.
inline uint32_t countpolygonmode(const std::vector<CameraView>& path, int width, int height, int mode) {
    std::vector<uint8_t> frame;
    usecomparisonframe(frame, width, height);
    rendermode = mode;
    for (const CameraView& view : path) drawcameraview(view);
    uint32_t checksum = 0;
    for (const CameraView& view : path) {
        countedframeofcomparison(view);
        checksum = crc32(frame.data(), frame.size(), checksum);
    }
    rendermode = 0;
    framebase = nullptr;
    return checksum;
}

// Processor time of the whole process, all its threads, in seconds.
inline double processorseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The path in mode 3, once to warm up and once counted, in a window of its own; the CRC-32 of
// the counted frames' pixels as OpenGL reads them back (0 without an OpenGL context).
inline uint32_t countopenglmode(const std::vector<CameraView>& path, int width, int height) {
    const int32_t savedwidth = screenwidth, savedheight = screenheight;
    if (startsystem() != 0 || setgraphicsmode(0, width, height, 32) != 0 || rendermode != 3) {
        std::printf("render mode 3: no OpenGL context here (run with a display, e.g. under Xvfb)\n");
        return 0;
    }
    for (const CameraView& view : path) drawcameraview(view);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    uint32_t checksum = 0;
    for (const CameraView& view : path) {
        countedframeofcomparison(view);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        checksum = crc32(pixels.data(), pixels.size(), checksum);
    }
    stopsystem();
    setscreensize(savedwidth, savedheight);
    return checksum;
}

// Mode 3 in a window of its own, each frame finished by OpenGL before the next; nothing when no
// OpenGL context can be had (no display).
inline void benchopenglmode(const std::vector<CameraView>& path, int width, int height, double softwareseconds) {
    const int32_t savedwidth = screenwidth, savedheight = screenheight;
    if (startsystem() != 0 || setgraphicsmode(0, width, height, 32) != 0 || rendermode != 3) {
        std::printf("render mode 3: no OpenGL context here (run with a display, e.g. under Xvfb)\n");
        return;
    }
    std::printf("render mode 3 on %s, %d driver threads, textures %s\n", glrenderer, driverthreads(),
                texturemodenames[texturemode]);
    auto draw = [&] {
        for (const CameraView& view : path) {
            drawcameraview(view);
            glFinish();
        }
    };
    texturelookups = 0;
    polygonsdrawn = 0;
    gldrawcalls = 0;
    draw();
    const double frames = static_cast<double>(path.size());
    const double lookups = texturelookups / frames, polygons = polygonsdrawn / frames, calls = gldrawcalls / frames;
    const double processorbefore = processorseconds();
    const double seconds = fastestpass(draw);
    // The driver's threads and ours together, over the timed passes and their warm-up: the work a
    // frame costs, which other programs on a busy machine stretch less than they stretch the time.
    const double processor = (processorseconds() - processorbefore) / ((POLYGONMODEPASSES + 1) * frames);
    const double pixels = static_cast<double>(width) * height * frames;
    std::printf("render mode 3 %dx%d with sprites: %zu views, %.1f frames per second, %.2f ns per pixel (%.2fx mode 2), "
                "%.3f ms of processor time per frame, %.1f texture-cache look-ups, %.1f polygons and %.1f draw calls "
                "per frame, %d textures\n",
                width, height, path.size(), frames / seconds, seconds * 1e9 / pixels, seconds / softwareseconds,
                processor * 1e3, lookups, polygons, calls, texturecount);
    stopsystem();
    setscreensize(savedwidth, savedheight);
}

// Solid pass and masked pass of modes 0, 1 and 2 into an 8-bit frame in memory.
inline void benchpolygonmodes(const std::vector<CameraView>& path, int width, int height) {
    std::vector<uint8_t> frame;
    usecomparisonframe(frame, width, height);
    const double pixels = static_cast<double>(width) * height * path.size();
    double classic = 0.0, textured = 0.0;
    for (int mode : {0, 1, 2}) {
        const double seconds = timecamerapath(path, mode);
        if (mode == 0) classic = seconds;
        if (mode == 2) textured = seconds;
        std::printf("render mode %d %dx%d with sprites: %zu views, %.1f frames per second, %.2f ns per pixel (%.2fx mode 0)\n",
                    mode, width, height, path.size(), path.size() / seconds, seconds * 1e9 / pixels, seconds / classic);
    }
    rendermode = 0;
    framebase = nullptr;
    benchopenglmode(path, width, height, textured);
}
