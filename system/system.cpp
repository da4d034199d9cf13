// Start and stop of the system layer as a whole.
#include "system/system.h"

#include <cstdlib>
#include <cstring>

#include "system/frame.h"
#include "system/glcontext.h"
#include "system/input.h"
#include "system/startup.h"
#include "system/timer.h"
#include "system/video.h"
#include "world/palette.h"

// Brings SDL's video subsystem up and releases the whole layer again. A video failure is reported
// but not returned; it shows in systemstarted and fullscreenavailable. stopsystem also runs at
// exit, and its null checks and cleared flags let it follow an explicit call.
bool systemstarted = false;
SDL_Window* gamewindow = nullptr;

static bool stopregistered = false;

int startsystem() {
    reportmessage("Initializing SDL system interface\n");
    // stopsystem leaves this flag set, so a restart does not register the handler twice.
    if (!stopregistered) {
        std::atexit(stopsystem);
        stopregistered = true;
    }
    std::memset(displaypalette, 0, sizeof displaypalette);
    if (!drawingtotile) framebase = nullptr;
    lockdepth = 0;
    bool videoup = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    systemstarted = videoup;
    if (videoup) readdesktopmode();
    fullscreenavailable = videoup && SDL_GetNumVideoDisplays() > 0;
    if (!fullscreenavailable)
        reportmessage("SDL video initialization failed. Fullscreen modes will be unavailable.\n");
    return 0;
}

void stopsystem() {
    destroyglcontext();
    destroyframeoutput();
    if (gamewindow) SDL_DestroyWindow(gamewindow);
    gamewindow = nullptr;
    // With no mode recorded, the next changevideomode cannot take its early return for an
    // unchanged mode.
    modewidth = modeheight = modedepth = 0;
    closestartupwindow();
    stopinput();
    stoptimer();
    if (systemstarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    systemstarted = false;
    fullscreenavailable = false;
}
