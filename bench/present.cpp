// Prints the cost of presenting the 8-bit frame: instructions and nanoseconds per pixel of the
// colour conversion (eight pixels per step and one by one), and, on a display (run it under
// Xvfb), frames per second of the whole path through the accelerated renderer, SDL's own
// renderer and the former blit into the window surface.
#include <SDL.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "system/frame.h"
#include "system/present.h"
#include "system/system.h"
#include "system/video.h"

namespace {

constexpr int32_t FRAMEWIDTH = 640, FRAMEHEIGHT = 480;
constexpr int CONVERSIONS = 400;
constexpr double PATHSECONDS = 2.0;

// A counter of the instructions this thread retires, or -1 when the system refuses one.
int openinstructioncounter() {
    // The counter starts disabled and leaves out kernel and hypervisor work. The arguments 0 and
    // -1 follow the calling thread on whatever processor it runs. It goes through syscall because
    // glibc has no wrapper for this call.
    perf_event_attr attributes{};
    attributes.type = PERF_TYPE_HARDWARE;
    attributes.size = sizeof attributes;
    attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
    attributes.disabled = 1;
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    return static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
}

// Times CONVERSIONS runs over the same frame and divides by the pixels of all of them, 640 * 480 *
// 400 = 122880000. It leaves wideconversion as it set it, so the caller has to restore it.
void measureconversion(const char* name, bool wide, const std::vector<uint8_t>& frame, std::vector<uint32_t>& target) {
    wideconversion = wide;
    const double pixels = static_cast<double>(FRAMEWIDTH) * FRAMEHEIGHT * CONVERSIONS;
    const int counter = openinstructioncounter();
    if (counter >= 0) {
        ioctl(counter, PERF_EVENT_IOC_RESET, 0);
        ioctl(counter, PERF_EVENT_IOC_ENABLE, 0);
    }
    const auto start = std::chrono::steady_clock::now();
    // Source rows are 644 bytes apart, four more than are converted, which is how main sizes the
    // frame; target rows are packed at 2560 bytes.
    for (int i = 0; i < CONVERSIONS; i++)
        convertframe(frame.data(), FRAMEWIDTH + 4, target.data(), FRAMEWIDTH * 4, FRAMEWIDTH, FRAMEHEIGHT);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long long instructions = -1;
    if (counter >= 0) {
        // Counting stops before the read, so the read itself adds nothing. A short or failed read
        // falls back to the report without instructions.
        ioctl(counter, PERF_EVENT_IOC_DISABLE, 0);
        if (read(counter, &instructions, sizeof instructions) != sizeof instructions) instructions = -1;
        close(counter);
    }
    if (instructions >= 0)
        std::printf("conversion %-14s %.3f ns per pixel, %.2f instructions per pixel\n", name, seconds * 1e9 / pixels,
                    static_cast<double>(instructions) / pixels);
    else
        std::printf("conversion %-14s %.3f ns per pixel, instructions not counted here (no hardware counter; callgrind counts them)\n", name,
                    seconds * 1e9 / pixels);
}

// Frames per second of showframe through the renderer SDL picks for `driver`, in the window
// the game opens or, with `unscaled`, in one of the frame's own size.
void measurepath(const char* driver, bool unscaled) {
    // SDL reads this hint when it creates a renderer, so it has to be set before the mode change.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    forcemodeset = true;
    if (changevideomode(FRAMEWIDTH, FRAMEHEIGHT, 8, 0) != 0) {
        std::printf("path %-10s could not be set up\n", driver);
        return;
    }
    lockframe();
    // The cast keeps the low eight bits: at x = 300, y = 5 the XOR is 297 and the stored index 41.
    for (int32_t y = 0; y < FRAMEHEIGHT; y++)
        for (int32_t x = 0; x < FRAMEWIDTH; x++) framebase[rowoffsets[y] + x] = static_cast<uint8_t>(x ^ y);
    unlockframe();
    if (unscaled) {
        SDL_SetWindowSize(gamewindow, FRAMEWIDTH, FRAMEHEIGHT);
        // A window manager handles the resize asynchronously, so a few frames with event pumping
        // pass before the clock starts.
        for (int i = 0; i < 10; i++) {
            SDL_PumpEvents();
            showframe();
        }
    }
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    while (seconds < PATHSECONDS) {
        SDL_PumpEvents();
        showframe();
        frames++;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    int width = 0, height = 0;
    // The hint is only a preference and the window may differ from the size asked for, so the
    // renderer and size actually in use are printed.
    SDL_GetWindowSize(gamewindow, &width, &height);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(framerenderer, &info);
    std::printf("path %-10s (%s) into a %dx%d window: %.0f frames per second\n", driver, info.name, width, height,
                frames / seconds);
}

// The former path: the 8-bit surface blitted into the window's own surface.
void measureformerpath() {
    // This path needs a window of its own, because SDL does not allow a window surface and a
    // renderer on the same window.
    SDL_Window* window = SDL_CreateWindow("former path", 0, 0, FRAMEWIDTH, FRAMEHEIGHT, SDL_WINDOW_SHOWN);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, FRAMEWIDTH, FRAMEHEIGHT, 8, SDL_PIXELFORMAT_INDEX8);
    if (!window || !frame) return;
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i / 2), 255};
    SDL_SetPaletteColors(frame->format->palette, colours, 0, 256);
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    while (seconds < PATHSECONDS) {
        SDL_PumpEvents();
        // The surface is fetched anew each frame because a resize invalidates the old one. The
        // blit turns palette indices into the window's pixel format.
        SDL_BlitSurface(frame, nullptr, SDL_GetWindowSurface(window), nullptr);
        SDL_UpdateWindowSurface(window);
        frames++;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("path former    (window surface blit) into a %dx%d window: %.0f frames per second\n", FRAMEWIDTH,
                FRAMEHEIGHT, frames / seconds);
    SDL_FreeSurface(frame);
    SDL_DestroyWindow(window);
}

}  // namespace

int main() {
    std::vector<uint8_t> frame(static_cast<size_t>(FRAMEWIDTH + 4) * FRAMEHEIGHT);
    // Multiplication binds before the shift, and the cast keeps bits 24 to 31 of the product,
    // which scatters neighbouring values: i = 1 gives 158, i = 2 gives 60.
    for (size_t i = 0; i < frame.size(); i++) frame[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    std::vector<uint32_t> target(static_cast<size_t>(FRAMEWIDTH) * FRAMEHEIGHT);
    // An opaque grey ramp: index 128 becomes 0xFF808080.
    for (int i = 0; i < 256; i++) palettewords[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010101);
    // Saved because measureconversion overwrites it. When it starts out false, the wide run is
    // skipped; it is put back afterwards so that the path measurements run with the original
    // choice.
    const bool wide = wideconversion;
    if (wide) measureconversion("(AVX2)", true, frame, target);
    measureconversion("(one by one)", false, frame, target);
    wideconversion = wide;

    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. The conversion figures are already printed by then, so this
    // still ends in success.
    if (!display || !*display) {
        std::printf("no DISPLAY: run under Xvfb for the frames per second of the whole path\n");
        return 0;
    }
    // Waiting for vertical sync would cap the results at the display's refresh rate, so this is
    // set before the system starts.
    vsyncsetting = 0;
    startsystem();
    measurepath("opengl", false);
    measurepath("software", false);
    measurepath("opengl", true);
    measurepath("software", true);
    stopsystem();
    // The former path calls SDL directly rather than through the game's system code, so it brings
    // up the video subsystem itself and pairs that with its own quit.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    measureformerpath();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
