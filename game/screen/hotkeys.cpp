// The display hot keys: half resolution, video mode, brightness, and local players joining,
// leaving and taking turns.
#include <cstdio>

#include "game/player/input.h"
#include "game/screen/messages.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/screen/screen.h"
#include "game/screen/parts.h"
#include "render/classic/capture.h"
#include "render/classic/frame.h"
#include "render/classic/view.h"
#include "sound/config.h"
#include "system/input.h"
#include "system/modelist.h"
#include "system/timer.h"
#include "system/video.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

// Polls the key states for the display and local player hot keys, using up each press it acts on.
// The mode keys choose a video mode, set it, and then derive the view size from the new screen
// width. Outside net games, further keys append a player to the linked player list, drop its tail,
// or hand control to the next player in it.
constexpr int KEY_F4 = 0x3E, KEY_F5 = 0x3F, KEY_F11 = 0x57, KEY_F12 = 0x58;
constexpr int KEY_SCROLLLOCK = 0x46, KEY_INSERT = 0xD2, KEY_DELETE = 0xD3;
constexpr int BRIGHTNESSSTEPS = 9;        // F11 cycles levels 0..8
constexpr int32_t MODEMESSAGETICKS = 600;

// Clearing the state uses up the press, so a second call returns false until the key state is set
// again.
bool takekey(int code) {
    if (keystate[code] == 0) return false;
    keystate[code] = 0;
    return true;
}

void nextvideomode(bool toggle) {
    int32_t width = modewidth, height = modeheight, depth = modedepth;
    int32_t fullscreen = modefullscreen;
    if (toggle) {
        fullscreen = fullscreen != 0 ? 0 : 1;
    } else {
        buildmodelist();
        int32_t current = -1;
        for (int32_t i = 0; i < modecount; i++) {
            const VideoModeRec& mode = modelist[i];
            if (mode.width == width && mode.height == height && mode.depth == depth && mode.fullscreen == fullscreen)
                current = i;
        }
        // The last matching entry counts as current, and the entry after it is taken whatever its
        // depth. With no match, or at the end of the list, the loop below takes the first mode
        // with the same depth and full screen setting.
        int32_t chosen = current >= 0 && current + 1 < modecount ? current + 1 : -1;
        for (int32_t i = 0; chosen < 0 && i < modecount; i++) {
            if (modelist[i].fullscreen == fullscreen && modelist[i].depth == depth) chosen = i;
        }
        if (chosen < 0) return;
        width = modelist[chosen].width;
        height = modelist[chosen].height;
        depth = modelist[chosen].depth;
        fullscreen = modelist[chosen].fullscreen;
    }
    // A failed mode change returns here, leaving view size and message as they were. After success
    // screenwidth holds the new width, and one more than that is the largest view size.
    if (setgraphicsmode(static_cast<uint8_t>(fullscreen), width, height, depth) != 0) return;
    viewsize = static_cast<int16_t>(screenwidth + 1);
    setviewsizewindow();
    char text[48];
    std::snprintf(text, sizeof text, "Video mode: %d x %d", static_cast<int>(screenwidth), static_cast<int>(screenheight));
    showmessage(text);
    // This must follow showmessage, which sets its own time: the 21 characters of "Video mode: 640
    // x 480" would give 360 + 336 = 696 ticks instead of 600.
    messageuntil = tickcount + MODEMESSAGETICKS;
}

// The first slot not in the player list, or -1.
int freeslot() {
    bool listed[MAXPLAYERS] = {};
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++) listed[order[k]] = true;
    for (int i = 0; i < MAXPLAYERS; i++) {
        if (!listed[i]) return i;
    }
    return -1;
}

void addlocalplayer() {
    if (playercount >= MAXPLAYERS) return;
    const int slot = freeslot();
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    if (slot < 0 || count == 0) return;
    // The new slot goes behind the old tail and ends the list with -1. Its queue fill is set level
    // with slot 0's before the player spawns.
    nextplayer[order[count - 1]] = static_cast<int16_t>(slot);
    nextplayer[slot] = -1;
    playercount++;
    movequeuefill[slot] = movequeuefill[0];
    spawnplayer(slot);
    clearscreen(0);
}

void removelastplayer() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    // One player always stays, which also guarantees that order[count - 2] exists below.
    if (count <= 1) return;
    const int last = order[count - 1];
    nextplayer[order[count - 2]] = -1;
    playercount--;
    if (players[last].sprite >= 0) {
        removesprite(players[last].sprite);
        players[last].sprite = -1;
    }
    if (localplayer == last) localplayer = 0;
    if (viewedplayer == last) viewedplayer = 0;
    if (playercount == 1) {
        setupscreen();
    } else {
        clearscreen(0);
    }
}

}  // namespace

void togglefullscreen() { nextvideomode(true); }

void handlescreenkeys() {
    if (takekey(KEY_F5)) halfresolution = !halfresolution;
    if (takekey(KEY_F12)) {
        capturescreen("captxxxx.tga", keystate[KEYCODE_LEFTSHIFT] != 0 || keystate[KEYCODE_RIGHTSHIFT] != 0);
    }
    if (takekey(KEY_F4)) nextvideomode(keystate[KEYCODE_LEFTSHIFT] != 0 || keystate[KEYCODE_RIGHTSHIFT] != 0);
    if (takekey(KEY_F11)) {
        // Level 8 wraps round: (8 + 1) % 9 = 0.
        setbrightnesslevel((brightnesslevel + 1) % BRIGHTNESSSTEPS, basepalette, 0);
    }
    // In a net game the keys below are neither acted on nor cleared.
    if (netgameflag != 0) return;
    if (takekey(KEY_INSERT)) addlocalplayer();
    if (takekey(KEY_DELETE)) removelastplayer();
    if (takekey(KEY_SCROLLLOCK)) {
        // A next of -1 marks the tail, so the turn passes back to firstplayer.
        const int16_t next = nextplayer[localplayer] >= 0 ? nextplayer[localplayer] : firstplayer;
        if (next >= 0 && next < MAXPLAYERS) localplayer = viewedplayer = next;
    }
}
