// Playing recorded games: the moves of each tick handed to the players as if they were sampled.
#include "game/demo/playback.h"

#include <sys/stat.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "console/osd.h"
#include "game/commandline.h"
#include "game/demo/hashlog.h"
#include "system/keyboard.h"
#include "game/interpolation.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/screen/screen.h"
#include "game/worldhash.h"
#include "sound/music.h"
#include "system/events.h"
#include "system/input.h"
#include "system/timer.h"

// Loads a recording and replays it by putting each tick's moves into playermove, queuing them and
// running the tick. loaddemo fills the shared header, moves and position; startdemoplayers must
// then build the player list before the first rundemotick. playdemo paces the ticks by the timer,
// timedemo runs them back to back, and both leave through endplayback, which does not return.
DemoHeader demoheader{};
std::vector<MoveRec> demomoves;
int32_t demoposition = 0;

namespace {

int refuse(const char* path, const std::string& reason) {
    const std::string message = std::string("Recording ") + path + " refused: " + reason + "\n";
    OSD_PrintText("%s", message.c_str());
    std::fputs(message.c_str(), stderr);
    return -1;
}

// Stops for Escape or a closed window; the timed run polls only now and then.
bool escapepressed() {
    // A quit request is turned into a held Escape key, so the one test below covers both ways of
    // stopping.
    if (pumpevents() != 0 && quitrequested) {
        keystate[KEY_ESCAPE] = 1;
        quitrequested = false;
    }
    return keystate[KEY_ESCAPE] != 0;
}

[[noreturn]] void endplayback() {
    closeworldhashlog();
    shutdowngame();
    std::exit(0);
}

}  // namespace

int loaddemo(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0) return refuse(path, "it cannot be found");
    if (!S_ISREG(info.st_mode)) return refuse(path, "it is not a regular file");
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return refuse(path, "it cannot be read");
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    const bool complete = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!complete) return refuse(path, "it cannot be read");
    // Decoding goes into locals, and the globals are replaced only after the last check, so a
    // refused file leaves an earlier recording as it was.
    DemoHeader header{};
    std::vector<MoveRec> moves;
    std::string error;
    if (!decodedemo(bytes.data(), bytes.size(), header, moves, error)) return refuse(path, error);
    if (strcasecmp(header.mapname, mapname) != 0)
        return refuse(path, std::string("it was recorded on ") + header.mapname + ", not " + mapname);
    if (header.mapcrc != mapfilecrc(mapname))
        return refuse(path, std::string("it was recorded on another version of ") + mapname);
    demoheader = header;
    demomoves.swap(moves);
    demoposition = 0;
    return 0;
}

void startdemoplayers() {
    const int count = demoheader.playercount;
    firstplayer = 0;
    // With three players the links run 0, 1, 2 and then -1; the places past the count get -1 as
    // well.
    for (int i = 0; i < MAXPLAYERS; i++) nextplayer[i] = static_cast<int16_t>(i + 1 < count ? i + 1 : -1);
    playercount = static_cast<int16_t>(count);
    localplayer = demoheader.localindex;
    viewedplayer = localplayer;
    for (int i = 0; i < count; i++) {
        // Each queue starts level with player 0's, so no player begins with more moves waiting
        // than another.
        movequeuefill[i] = movequeuefill[0];
        spawnplayer(i);
    }
    demoposition = 0;
}

bool rundemotick() {
    if (demoposition >= demoheader.tickcount) return false;
    // Moves lie tick by tick: with 2 players, tick 5 starts at entry 10. The cast comes before the
    // multiplication so that the product is formed in size_t.
    const MoveRec* tick = &demomoves[static_cast<size_t>(demoposition) * demoheader.playercount];
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    // A recorded move belongs to a place in the player list, not to a player number, so it goes
    // through the order array.
    for (int k = 0; k < count && k < demoheader.playercount; k++) playermove[order[k]] = tick[k];
    queueplayermoves();
    runtick();
    demoposition++;
    return true;
}

void playdemo() {
    samplingenabled = false;
    tickcount = 0;
    gameclock = 0;
    while (!escapepressed()) {
        // Catches up with the timer before drawing: if it is three moves ahead of the game clock,
        // three ticks run and then one frame is drawn.
        while (gameclock + TICKSPERMOVE <= tickcount) {
            if (!rundemotick()) endplayback();
            lastsampletick = tickcount;
        }
        musicupdate();
        drawgamescreen(viewedplayer, interpolationfraction(tickcount, lastsampletick));
    }
    endplayback();
}

void timedemo(bool draw) {
    samplingenabled = false;
    int32_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    while (rundemotick()) {
        if (draw) {
            drawgamescreen(viewedplayer, 65536);
            frames++;
        }
        // The position has already been advanced here, so events are first polled after tick 256,
        // then after 512 and so on.
        if ((demoposition & 255) == 0 && escapepressed()) break;
    }
    // The clock is read before the world hash and the printing, so neither counts towards the
    // speed.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double elapsed = seconds > 0 ? seconds : 1e-9;
    char line[256];
    std::snprintf(line, sizeof line,
                  "timedemo: %d ticks in %.3f s, %.0f ticks/s; %d frames, %.1f frames/s; world hash %016" PRIx64 "\n",
                  demoposition, seconds, demoposition / elapsed, frames, frames / elapsed, worldhash());
    OSD_PrintText("%s", line);
    std::fputs(line, stdout);
    std::fflush(stdout);
    endplayback();
}
