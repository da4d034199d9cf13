// Player 0's view drawn into a frame in memory and saved as a picture.
#include "tests/support/playerview.h"

#include "game/player/players.h"
#include "render/classic/masked.h"
#include "render/classic/scan.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tests/support/demolevel.h"
#include "world/records.h"

// Points the renderer at a local frame, draws the scene from the player's position and saves the
// result. The player's sprite is marked invisible just for the drawing, and the mark has to be in
// place before the scene is drawn.
std::vector<uint8_t> saveplayerview(const std::string& path, int32_t horizon, bool withsprites) {
    constexpr int WIDTH = 320, HEIGHT = 200, PITCH = WIDTH + 4;
    std::vector<uint8_t> frame(PITCH * HEIGHT, 0);
    useframe(frame, WIDTH, HEIGHT, PITCH);
    const PlayerRec& me = players[0];
    const bool hide = withsprites && me.sprite >= 0 && me.sprite < SPRITELIMIT;
    if (hide) sprites[me.sprite].flags |= SPRITE_INVISIBLE;
    drawscene(me.x, me.y, me.z, me.angle, horizon, me.sector);
    if (withsprites) drawmasked();
    if (hide) sprites[me.sprite].flags &= ~SPRITE_INVISIBLE;
    std::vector<uint8_t> visible = saveframe(path, frame.data(), WIDTH, HEIGHT, PITCH);
    // The frame is freed on return, so the global pointer must not outlive it.
    framebase = nullptr;
    gamemodeset = false;
    return visible;
}
