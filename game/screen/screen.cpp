// Screen set-up and the order of one frame.
#include "game/screen/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/effects/effects.h"
#include "game/player/input.h"
#include "game/interpolation.h"
#include "game/appfailure.h"
#include "game/appvideo.h"
#include "game/loop.h"
#include "game/net/netgame.h"
#include "game/screen/parts.h"
#include "game/screen/statusbar.h"
#include "render/classic/frame.h"
#include "render/classic/rotatetile.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "resources/cache.h"
#include "sound/config.h"
#include "system/keyboard.h"
#include "system/timer.h"
#include "system/video.h"
#include "world/mapseen.h"
#include "world/palette.h"
#include "world/tiles.h"

// Puts one frame together and keeps the size of the 3D view and the chase camera's state. The
// interpolated world stays in place from the start of drawgamescreen to its end, while the views,
// the map and the texts are drawn over each other and presented. viewsize decides the view window,
// and what that window leaves free above the status bar is filled with a border pattern.
// setupscreen has to set the video mode first, as the sizes here are worked out from screenwidth
// and screenheight.
int16_t viewsize;
int32_t chasedistance = -1;
int32_t chaseangle;
int32_t chaseupdatetick;
bool halfresolution;
int32_t viewpriority[MAXPLAYERS];
bool viewchosen[MAXPLAYERS];
int32_t cacheallocationsseen;

// The early return leaves chaseupdatetick alone, so code that turns the chase on has to set it
// too; otherwise the first elapsed covers the whole time it was off and the camera jumps to full
// distance.
void advancechaseview() {
    if (chasedistance < 0) return;
    const int32_t elapsed = tickcount - chaseupdatetick;
    // The sum is made in 64 bits so that a long pause cannot overflow before the cap. From 0, full
    // distance takes 64 ticks.
    chasedistance = static_cast<int32_t>(std::min<int64_t>(chasedistance + int64_t{1024} * elapsed, 65536));
    // A shift of 2 gives 4 angle units per tick, 3 gives 8. chaseangle is not wrapped here;
    // drawsingleview masks it.
    const int shift = keystate[KEYCODE_LEFTSHIFT] || keystate[KEYCODE_RIGHTSHIFT] ? 3 : 2;
    if (keystate[KEYCODE_KEYPAD0]) chaseangle -= elapsed << shift;
    if (keystate[KEYCODE_KEYPADDOT]) chaseangle += elapsed << shift;
    chaseupdatetick = tickcount;
}

void setviewsizewindow() {
    if (viewsize > screenwidth) {
        setviewwindow(0, 0, screenwidth - 1, screenheight - 1);
        return;
    }
    const int32_t width = viewsize < 1 ? 1 : viewsize;
    const int32_t above = screenheight - STATUSBARHEIGHT;
    // The height keeps the proportions of the area above the bar. On 640 x 480 that area is 448
    // rows, so viewsize 320 gives a 320 x 224 window at (160, 112).
    int32_t height = static_cast<int32_t>(int64_t{width} * above / screenwidth);
    if (height < 1) height = 1;
    const int32_t left = (screenwidth - width) / 2, top = (above - height) / 2;
    setviewwindow(left, top, left + width - 1, top + height - 1);
}

void drawviewborder() { drawviewborderrows(0, screenheight - STATUSBARHEIGHT - 1); }

void drawviewborderrows(int32_t top, int32_t bottom) {
    const int32_t tile = BORDERTILE;
    const int32_t width = tilewidth[tile], height = tileheight[tile];
    // An empty tile would divide by zero in the remainders below.
    if (width <= 0 || height <= 0) return;
    top = std::max(top, 0);
    bottom = std::min(bottom, screenheight - STATUSBARHEIGHT - 1);
    // The four strips around the view window, each tiled with the pattern.
    const int32_t strips[4][4] = {
        {0, top, screenwidth - 1, std::min(bottom, viewtop - 1)},
        {0, std::max(top, viewbottom + 1), screenwidth - 1, bottom},
        {0, std::max(top, viewtop), viewleft - 1, std::min(bottom, viewbottom)},
        {viewright + 1, std::max(top, viewtop), screenwidth - 1, std::min(bottom, viewbottom)},
    };
    for (const auto& strip : strips) {
        // A strip is empty when the view reaches that screen edge, for example with viewleft 0 the
        // left strip ends at -1.
        if (strip[0] > strip[2] || strip[1] > strip[3]) continue;
        // Tiles start at multiples of their size from the screen's corner, so strips and partial
        // redraws join without a seam. With height 64 and a strip from row 100, drawing starts at
        // 64 and the clip cuts the rest.
        for (int32_t y = strip[1] - strip[1] % height; y <= strip[3]; y += height) {
            for (int32_t x = strip[0] - strip[0] % width; x <= strip[2]; x += width) {
                rotatetile(x << 16, y << 16, 65536, 0, BORDERTILE, 0, 0,
                           ROTATE_TOPLEFT | ROTATE_IGNORELIMITS | ROTATE_OPAQUE, strip[0], strip[1],
                           strip[2], strip[3]);
            }
        }
    }
}

void setupscreen() {
    const ScreenSize size = resolutionentry(resolutionindex);
    if (setsettingsmode(size.width, size.height) != 0) {
        std::fputs("Error setting video mode.\n", stdout);
        sendquitpacket();
        shutdowngame();
        std::exit(EXITSTARTUPFAILURE);
    }
    basepalette[255 * 3] = basepalette[255 * 3 + 1] = basepalette[255 * 3 + 2] = 0;
    setbrightnesslevel(brightnesslevel, basepalette, 0);
    viewsize = static_cast<int16_t>(screenwidth);
    setviewsizewindow();
    if (viewsize < screenwidth) drawviewborder();
    drawstatusbar();
}

namespace {

// One bit per tile: tile 34 is bit 2 of byte 4.
bool tiledrawn(int32_t tile) { return (tilesdrawn[tile >> 3] & (1 << (tile & 7))) != 0; }

void forgetdrawn(int32_t tile) { tilesdrawn[tile >> 3] &= static_cast<uint8_t>(~(1 << (tile & 7))); }

bool sectorseen(int32_t sector) {
    return sector >= 0 && sector < SECTORLIMIT && (mapsectorseen[sector >> 3] & (1 << (sector & 7))) != 0;
}

}  // namespace

void drawgamescreen(int p, int32_t fraction) {
    if (p < 0 || p >= MAXPLAYERS) return;
    fraction = fraction < 0 ? 0 : (fraction > 65536 ? 65536 : fraction);
    // Paired with restoreinterpolations on the last line; a return added between them would leave
    // the world displaced.
    applyinterpolations(fraction);
    // drawsingleview takes this camera by reference, so with the chase view on the line map below
    // gets the moved camera.
    CameraRec camera = interpolatedcamera(p, fraction);

    if (!typingmessage && players[localplayer].viewmode == 3) changeviewsize();

    // Mode 2 shows the map alone, mode 3 the 3D view alone, and other modes show both.
    if (players[p].viewmode != 2) {
        if (netgameflag == 0 && playercount > 1) {
            drawsplitviews(p, fraction);
        } else {
            drawsingleview(p, camera, fraction);
            drawviewoverlays(p);
        }
    }

    // The pool's surface ripples while it is being looked at.
    if (tiledrawn(POOLSURFACETILE) && tilepixels[POOLSURFACETILE] != nullptr) {
        // The views are already drawn, so the new ripple shows in the next one. Clearing the bit
        // stops the animation until the tile is drawn again.
        forgetdrawn(POOLSURFACETILE);
        animatepool(tilepixels[POOLSURFACETILE]);
    }
    if (!sectorseen(players[p].sector) && players[p].sector >= 0) revealmap(players[p].sector);
    if (players[p].viewmode != 3) drawlinemap(p, camera, fraction);
    // The chat line goes over the views, so that the text being typed is seen.
    clearbordertexts();
    if (typingmessage) drawchatline();
    drawmessageline();
    drawviewtexts();

    flipframe();
    while (samplingenabled && inputclock + TICKSPERMOVE <= tickcount) gameservice();
    handlescreenkeys();
    restoreinterpolations();
}
