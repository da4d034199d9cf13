// The main loop, the move sampler and one world tick.
#include "game/loop.h"

#include "console/osd.h"
#include "game/actors/actors.h"
#include "game/actors/pickups.h"
#include "game/demo/hashlog.h"
#include "game/demo/record.h"
#include "game/player/input.h"
#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/interpolation.h"
#include "game/net/gamereceive.h"
#include "game/net/joinrequests.h"
#include "game/net/masterswitch.h"
#include "game/net/netgame.h"
#include "game/net/prediction.h"
#include "game/net/sampling.h"
#include "game/net/synccheck.h"
#include "geometry/random.h"
#include "net/transport.h"
#include "game/player/moves.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "game/recording.h"
#include "game/replay.h"
#include "game/save/savefile.h"
#include "game/screen/parts.h"
#include "game/screen/screen.h"
#include "game/screen/statusbar.h"
#include "resources/groupfiles.h"
#include "sound/config.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "system/events.h"
#include "system/framepacing.h"
#include "system/input.h"
#include "system/timer.h"
#include "world/engine.h"
#include "world/spritegrid.h"

namespace {

constexpr int KEYCODE_R = 0x13, KEYCODE_S = 0x1F, KEYCODE_L = 0x26;
constexpr int KEYCODE_LEFTCTRL = 0x1D, KEYCODE_RIGHTCTRL = 0x9D;

// Both Shift keys with R start the instant replay, which never comes back; Ctrl with L loads
// the saved game, Ctrl with S saves.
void readhotkeys() {
    if (typingmessage) return;
    const bool bothshifts = keystate[KEYCODE_LEFTSHIFT] && keystate[KEYCODE_RIGHTSHIFT];
    if (bothshifts && keystate[KEYCODE_R]) {
        keystate[KEYCODE_R] = 0;
        replaymoves();
    }
    const bool ctrl = keystate[KEYCODE_LEFTCTRL] || keystate[KEYCODE_RIGHTCTRL];
    if (ctrl && keystate[KEYCODE_L]) {
        keystate[KEYCODE_L] = 0;
        readsavefile();
        drawstatuspanel(viewedplayer);
    }
    if (ctrl && keystate[KEYCODE_S]) {
        keystate[KEYCODE_S] = 0;
        writesavefile();
    }
}

// Whether Escape was pressed since the last look, even if it was let go again before the
// loop saw it held: the loop reads the key queue with a position of its own.
uint8_t escapequeueposition = 0;

bool escapequeued() {
    bool pressed = false;
    for (; escapequeueposition != keyqueuehead;
         escapequeueposition = static_cast<uint8_t>((escapequeueposition + 2) % KEYQUEUEBYTES))
        if (keyqueue[escapequeueposition] == KEY_ESCAPE && keyqueue[escapequeueposition + 1] != 0) pressed = true;
    return pressed;
}

// While the loop sleeps the timer goes on and moves are still sampled when due.
void servicewhilewaiting() {
    advanceticks();
    gameservice();
}

}  // namespace

int32_t gameclock = 0;
int32_t inputclock = 0;
int32_t lastsampletick = 0;
int32_t worldticks = 0;
bool samplingenabled = false;
int16_t gamestarted = 0;
bool typingmessage = false;

void gameservice() {
    // Long loads and draws call this too, so the music keeps playing through them.
    musicupdate();
    if (!samplingenabled || inputclock + TICKSPERMOVE > tickcount || samplewaits()) return;
    // One move per call: a sampler that fell behind catches up one call at a time.
    inputclock += TICKSPERMOVE;
    receivegamepackets();
    readlocalinput();
    queuesampledmove();
}

bool samplewaits() {
    // A sample that would overwrite a queued move not yet run waits for the ticks to catch up.
    if (!isnetslave() && queueroom() == 0) return true;
    // The master waits while his broadcast would find a slave's channel full, since a move lost
    // there could never be run by that slave, and while a queued move hands his role over.
    return isnetmaster() && (!transmitfits(-1, PACKETLIMIT) || masterswitchqueued());
}

void queuesampledmove() {
    if (isnetslave()) {
        sendslavemove();
        return;
    }
    if (isnetmaster()) {
        sendmastermoves();
        return;
    }
    playermove[localplayer] = localmove;
    if (netgameflag == 0 && playercount > 1 && localplayer >= 0 && localplayer < MAXPLAYERS) {
        readsecondlocalinput();
        const int16_t second = nextplayer[localplayer] >= 0 ? nextplayer[localplayer] : firstplayer;
        if (second >= 0 && second < MAXPLAYERS) playermove[second] = secondlocalmove;
    }
    queueplayermoves();
    lastsampletick = tickcount;
}

void runtick() {
    worldticks++;
    takeplayermoves();
    rememberplayerpositions();
    rememberspritepositions(worldticks);
    rememberplayersectors();
    rememberinterpolations();
    if (netgameflag != 0) appendlocalsync(static_cast<uint8_t>(randomseed));
    recordtickmoves();
    gameclock += TICKSPERMOVE;
    updateflightfield(viewedplayer);
    advancechaseview();
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    // The collision of players, movers and actors asks the sprite grid, current from here to the
    // end of the actors; sprites moved since the last tick are refiled first.
    refreshspritegrid();
    for (int k = 0; k < count; ++k) {
        processplayer(order[k]);
        checkpickupsaround(order[k]);
    }
    runanimations();
    runsectoreffects();
    runactors();
    releasespritegrid();
    checkprediction();
    if (netgameflag != 0) checkmasterswitch();
    recorddemotick();
    logworldhash();
}

int32_t interpolationfraction(int32_t now, int32_t lastsample) {
    int32_t since = now - lastsample;
    if (since <= 0) return 0;
    if (since >= TICKSPERMOVE) return 65535;
    return since * FRACTIONPERTICK;
}

void shutdowngame() {
    finishdemorecording();
    musicstop();
    stopmultiplayer();
    stoptimer();
    stopinput();
    engineshutdown();
    soundstop();
    closegroupfiles();
}

int runmainloop() {
    escapequeueposition = keyqueuehead;
    for (;;) {
        if (keystate[KEY_ESCAPE]) {
            sendquitpacket();
            shutdowngame();
            return 0;
        }
        if (pumpevents() != 0 && quitrequested) {
            keystate[KEY_ESCAPE] = 1;
            quitrequested = false;
        }
        if (escapequeued()) keystate[KEY_ESCAPE] = 1;
        OSD_RunPending();
        musicupdate();
        predictqueuedmoves();
        receivegamepackets();
        servejoinrequests();
        readhotkeys();
        while (movequeueplay != movequeuefill[0]) runtick();
        if (fullscreenrequested) {
            fullscreenrequested = false;
            togglefullscreen();
        }
        drawgamescreen(viewedplayer, interpolationfraction(tickcount, lastsampletick));
        // Vsync may already hold the loop; where it does not, sleep rather than spin.
        paceframe(servicewhilewaiting);
    }
}
