// The video mode the settings ask for, with a working fall-back that says which setting failed.
#include "game/appvideo.h"

#include "game/appfailure.h"
#include "game/commandline.h"
#include "render/classic/view.h"
#include "sound/config.h"
#include "system/video.h"

// Tries the wanted mode first, then the same size at 8 bits, then 8 bits in a window, and stops at
// the first one setgraphicsmode accepts. A depth that was given up is overwritten in bppsetting,
// while modefullscreen is only read here.
bool supporteddepth(int32_t depth) {
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

int setsettingsmode(int32_t width, int32_t height) {
    if (widthoption > 0) width = widthoption;
    if (heightoption > 0) height = heightoption;
    const uint8_t fullscreen = modefullscreen != 0 ? 1 : 0;
    if (!supporteddepth(bppsetting)) {
        warnstartup("game.cfg: bpp = %d is not a supported depth; using 8", bppsetting);
        bppsetting = 8;
    }
    if (setgraphicsmode(fullscreen, width, height, bppsetting) == 0) return 0;
    if (bppsetting != 8) {
        warnstartup("game.cfg: bpp = %d could not be set; using 8", bppsetting);
        bppsetting = 8;
        if (setgraphicsmode(fullscreen, width, height, 8) == 0) return 0;
    }
    // A full screen that failed at 8 bits lands here directly, since repeating the same depth
    // would gain nothing.
    if (fullscreen) {
        warnstartup("game.cfg: fullscreen = 1 could not be set; using a window");
        if (setgraphicsmode(0, width, height, 8) == 0) return 0;
    }
    return -1;
}
