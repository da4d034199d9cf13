// The display state and the switch between video modes.
#include "system/video.h"

#include <SDL.h>

#include <initializer_list>

#include "console/osd.h"
#include "system/events.h"
#include "system/glcontext.h"
#include "system/input.h"
#include "system/present.h"
#include "system/startup.h"
#include "system/system.h"

int32_t modewidth = 0, modeheight = 0;
int32_t modedepth = 0;
int32_t modefullscreen = 0;
int32_t pagecount = 1;
bool forcemodeset = false;
char apptitle[APPTITLELIMIT] = "Torvex Engine";
int32_t desktopwidth = 0, desktopheight = 0, desktopdepth = 0;
int32_t glusecds = 0;
bool fullscreenavailable = false;
bool gamewindowopengl = false;

void setapptitle(const char* title) {
    SDL_strlcpy(apptitle, title, sizeof apptitle);
    if (gamewindow) SDL_SetWindowTitle(gamewindow, apptitle);
}

void readdesktopmode() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return;
    desktopwidth = mode.w;
    desktopheight = mode.h;
    desktopdepth = SDL_BYTESPERPIXEL(mode.format) * 8;
}

// The game window, made again when the new mode needs OpenGL and the old one did not or the
// other way round: a window's pixel format is fixed when it is made. An OpenGL window is made
// at its mode's size, and again for a new size, since some surfaces (those of SDL's offscreen
// driver) keep the size they were made with whatever the window's size becomes.
static bool preparewindow(bool opengl, int32_t depth, int32_t width, int32_t height) {
    // The 8-bit output's renderer may itself give the window an OpenGL surface, so the window
    // remembers what it was made for.
    if (gamewindow && gamewindowopengl == opengl) {
        int windowwidth = 0, windowheight = 0;
        SDL_GetWindowSize(gamewindow, &windowwidth, &windowheight);
        if (!opengl || (windowwidth == width && windowheight == height)) return true;
    }
    if (gamewindow) SDL_DestroyWindow(gamewindow);
    gamewindow = nullptr;
    // The 8-bit frame is scaled to any window size, and to the pixels of a high-density display.
    Uint32 flags = SDL_WINDOW_HIDDEN | (opengl ? SDL_WINDOW_OPENGL : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (opengl) {
        // A 32-bit depth buffer where the implementation offers one, else the deepest it has.
        for (int depthbits : {32, 24, 16}) {
            setglattributes(depth, depthbits);
            gamewindow = SDL_CreateWindow(apptitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, flags);
            if (gamewindow) break;
        }
    } else {
        gamewindow = SDL_CreateWindow(apptitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      320, 200, flags);
    }
    if (!gamewindow) {
        errorboxwithreason(opengl ? "Can't choose pixel format" : "Unable to create window");
        return false;
    }
    gamewindowopengl = opengl;
    closestartupwindow();
    return true;
}

// Takes the whole display at about width x height; the error box names the step that failed.
// The 8-bit frame covers the desktop as it is, scaled, without a change of display mode.
static bool enterfullscreen(int32_t width, int32_t height, int32_t depth) {
    if (depth == 8) {
        if (SDL_SetWindowFullscreen(gamewindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) return true;
        errorboxwithreason("Error setting cooperative level");
        return false;
    }
    SDL_DisplayMode wanted = {};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest;
    bool changesdesktop = glusecds && depth > 8;
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest)) {
        errorboxwithreason(changesdesktop ? "Video mode not supported." : "Error setting display mode");
        return false;
    }
    if (SDL_SetWindowDisplayMode(gamewindow, &closest) != 0) {
        errorboxwithreason(changesdesktop ? "Video mode not supported." : "Error setting display mode");
        return false;
    }
    if (SDL_SetWindowFullscreen(gamewindow, SDL_WINDOW_FULLSCREEN) != 0) {
        errorboxwithreason("Error setting cooperative level");
        return false;
    }
    return true;
}

static void showwindowed(int32_t width, int32_t height) {
    SDL_SetWindowFullscreen(gamewindow, 0);
    SDL_SetWindowBordered(gamewindow, SDL_TRUE);
    SDL_SetWindowSize(gamewindow, width, height);
    SDL_SetWindowPosition(gamewindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// An 8-bit window opens at the largest whole scale of the mode that fits the desktop, counted
// in the display's own pixels. A display nobody looks at (SDL's dummy and offscreen drivers)
// keeps the mode's size and spares the scaling.
static void scalewindow(int32_t width, int32_t height) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0)) return;
    SDL_Rect usable = {0, 0, desktopwidth, desktopheight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, desktopwidth, desktopheight};
    int32_t windowwidth = width, windowheight = height;
    openingwindowsize(usable.w, usable.h, width, height, windowpixelpercent(), &windowwidth, &windowheight);
    SDL_SetWindowSize(gamewindow, windowwidth, windowheight);
    SDL_SetWindowPosition(gamewindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Tears a half-made output down; a failed full-screen switch also gives up full-screen modes.
static int failmodechange(bool fullscreen) {
    destroyglcontext();
    destroyframeoutput();
    if (gamewindow) {
        SDL_SetWindowFullscreen(gamewindow, 0);
        if (fullscreen) {
            SDL_DestroyWindow(gamewindow);
            gamewindow = nullptr;
        }
    }
    if (fullscreen) fullscreenavailable = false;
    return -1;
}

static int switchvideomode(int32_t width, int32_t height, int32_t depth, bool wantfullscreen) {
    reportmessage("Setting video mode %dx%d (%d-bit %s)\n", width, height, depth,
                  wantfullscreen ? "fullscreen" : "windowed");

    destroyglcontext();
    destroyframeoutput();
    modewidth = modeheight = modedepth = 0;
    if (gamewindow) {
        if (!wantfullscreen) SDL_SetWindowFullscreen(gamewindow, 0);
        SDL_HideWindow(gamewindow);
    }

    if (!preparewindow(depth > 8, depth, width, height)) return -1;
    if (wantfullscreen) {
        if (!fullscreenavailable || !enterfullscreen(width, height, depth)) return failmodechange(true);
    } else {
        showwindowed(width, height);
    }
    SDL_SetWindowTitle(gamewindow, apptitle);
    SDL_ShowWindow(gamewindow);
    SDL_RaiseWindow(gamewindow);

    if (depth == 8) {
        // Full-screen frames are plain memory one byte wider than the mode; windowed frames are
        // bitmaps of that width with rows rounded up to whole 32-bit words.
        int32_t pitch = wantfullscreen ? width + 1 : (width + 1 + 3) & ~3;
        // Sized first: the renderer then starts on the window's final surface.
        if (!wantfullscreen) scalewindow(width, height);
        if (!createframeoutput(width, height, pitch)) {
            errorboxwithreason(wantfullscreen ? "Failure allocating offscreen buffer"
                                              : "Error creating the frame surface");
            return failmodechange(wantfullscreen);
        }
        // Making the renderer may make the window again where it first stood, centred for
        // its first size; it is centred again for the size it has now.
        if (!wantfullscreen) SDL_SetWindowPosition(gamewindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        pagecount = 1;
    } else {
        if (createglcontext() != 0) return failmodechange(wantfullscreen);
        pagecount = 2;
    }

    modewidth = width;
    modeheight = height;
    modedepth = depth;
    modefullscreen = wantfullscreen ? 1 : 0;
    if (!drawingtotile) framebase = nullptr;
    lockdepth = 0;
    rowsdirty = true;
    OSD_SetScreenSize(width, height);
    repaintpending = true;
    return 0;
}

int changevideomode(int32_t width, int32_t height, int32_t depth, int32_t fullscreen) {
    bool wantfullscreen = fullscreen != 0;
    if (width == modewidth && height == modeheight && depth == modedepth &&
        (wantfullscreen ? 1 : 0) == modefullscreen && !forcemodeset)
        return 0;
    if (width < 1 || width > MODEWIDTHLIMIT || height < 1 || height > MODEHEIGHTLIMIT || depth < 8) {
        OSD_PrintText("Video mode %dx%d (%d-bit) is not supported.\n", width, height, depth);
        return -1;
    }
    int32_t previouswidth = modewidth, previousheight = modeheight, previousdepth = modedepth;
    bool previousfullscreen = modefullscreen != 0;
    bool wascaptured = inputcaptured;
    captureinput(false);
    int result = switchvideomode(width, height, depth, wantfullscreen);
    // On failure the old output is gone too; bring the previous mode back so that the renderers,
    // which keep drawing at the old size, still have a frame to draw into.
    if (result != 0 && previousdepth != 0)
        switchvideomode(previouswidth, previousheight, previousdepth, previousfullscreen);
    if (wascaptured && modedepth != 0) captureinput(true);
    forcemodeset = false;
    return result;
}
