// Player 0's view drawn into a frame in memory and saved as a picture.
#include "tests/support/playerview.h"

#include <algorithm>

#include "game/player/players.h"
#include "render/classic/masked.h"
#include "render/classic/scan.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tools/builder/pngwriter.h"
#include "world/palette.h"
#include "world/records.h"

std::vector<uint8_t> saveplayerview(const std::string& path, int32_t horizon, bool withsprites) {
    constexpr int WIDTH = 320, HEIGHT = 200, PITCH = WIDTH + 4;
    std::vector<uint8_t> frame(PITCH * HEIGHT, 0);
    framebase = frame.data();
    framepitch = PITCH;
    framebytes = PITCH * HEIGHT;
    setscreensize(WIDTH, HEIGHT);
    gamemodeset = true;
    rendermode = 0;
    const PlayerRec& me = players[0];
    const bool hide = withsprites && me.sprite >= 0 && me.sprite < SPRITELIMIT;
    if (hide) sprites[me.sprite].flags |= SPRITE_INVISIBLE;
    drawscene(me.x, me.y, me.z, me.angle, horizon, me.sector);
    if (withsprites) drawmasked();
    if (hide) sprites[me.sprite].flags &= ~SPRITE_INVISIBLE;
    std::vector<uint8_t> visible(WIDTH * HEIGHT);
    for (int r = 0; r < HEIGHT; r++) std::copy_n(&frame[r * PITCH], WIDTH, &visible[r * WIDTH]);
    writepngpalette(path, WIDTH, HEIGHT, visible.data(), basepalette);
    framebase = nullptr;
    gamemodeset = false;
    return visible;
}
