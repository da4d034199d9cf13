// The process entry of the game executable: checks the desktop, reads the environment, opens the
// start-up window and runs the game.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "console/enginecommands.h"
#include "game/app.h"
#include "game/commandline.h"
#include "game/version.h"
#include "system/environment.h"
#include "system/startup.h"
#include "system/system.h"
#include "system/video.h"

int main(int argc, char** argv) {
    // "--help" and "--version" answer without a display and touch no file.
    if (int code = answerinformationoptions(argc, argv); code >= 0) return code;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        errorboxwithreason("Unable to start the display");
        return -1;
    }
    readdesktopmode();
    if (desktopdepth < 8) {
        errorbox("This application requires a desktop colour depth of 256-colours or more.");
        return -1;
    }
    readenvironment();
    installfaulthandler();
    std::atexit(stopsystem);
    registersystemconsolesymbols();

    char heading[STARTUPHEADINGLIMIT];
    std::snprintf(heading, sizeof heading, "Starting %s...", gamename);
    openstartupwindow(heading);

    int result = app_main(argc, argv);
    // Standard output stays open: the exit handlers may still log through it.
    std::fflush(stdout);
    return result;
}
