// Instant replay of the recorded moves.
#include "game/replay.h"

#include <cstdlib>

#include "game/commandline.h"
#include "game/effects/usesector.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/recording.h"
#include "game/screen/screen.h"
#include "game/screen/statusbar.h"
#include "sound/config.h"
#include "sound/music.h"
#include "system/events.h"
#include "system/input.h"
#include "system/timer.h"

int32_t replayposition = 0;

namespace {

// The recording began with the program: what a level start keeps of the play before it (falling
// speeds, the buttons held, the pool sound countdowns, the last use search) goes back to how the
// program began, or the replay's first ticks would differ from the recorded ones.
void forgetplaybeforereplay() {
    for (PlayerRec& player : players) {
        player.verticalvelocity = 0;
        player.previousbuttons = 0;
        player.moving = 0;
        player.pooltimer = 0;
    }
    lastuse = NearTagRec{-1, -1, -1, 0};
}

}  // namespace

void startreplay() {
    samplingenabled = false;
    recordingon = 0;
    replayposition = recordedcount;
}

void runreplayticks() {
    int16_t order[MAXPLAYERS];
    while (gameclock + TICKSPERMOVE <= tickcount) {
        if (replayposition >= recordedcount || replayposition < 0) {
            forgetplaybeforereplay();
            loadlevel(mapname);
            const int listed = playerorder(order);
            for (int k = 0; k < listed; k++) spawnplayer(order[k]);
            tickcount = 0;
            replayposition = 0;
        }
        // The recording keeps two moves a tick; later players keep the move they had.
        const int count = playerorder(order);
        for (int k = 0; k < count && k < RECORDEDPLAYERS; k++)
            playermove[order[k]] = recordedmoves[replayposition][k];
        queueplayermoves();
        runtick();
        replayposition++;
    }
}

static bool takereplaykey(int code) {
    if (code <= 0 || code >= KEYCODELIMIT || keystate[code] == 0) return false;
    keystate[code] = 0;
    return true;
}

void readreplaykeys() {
    if (viewedplayer < 0 || viewedplayer >= MAXPLAYERS) return;
    if (takereplaykey(keybindings[BIND_VIEWCYCLE])) {
        const int16_t next = nextplayer[viewedplayer];
        viewedplayer = next >= 0 ? next : firstplayer;
        drawstatuspanel(viewedplayer);
    }
    if (takereplaykey(keybindings[BIND_2DMODE])) {
        PlayerRec& viewed = players[viewedplayer];
        viewed.viewmode = static_cast<uint8_t>(viewed.viewmode % 3 + 1);
    }
}

void replaymoves() {
    startreplay();
    while (!keystate[KEY_ESCAPE]) {
        if (pumpevents() != 0 && quitrequested) {
            keystate[KEY_ESCAPE] = 1;
            quitrequested = false;
        }
        runreplayticks();
        musicupdate();
        drawgamescreen(viewedplayer, interpolationfraction(tickcount, lastsampletick));
        readreplaykeys();
    }
    shutdowngame();
    std::exit(0);
}
