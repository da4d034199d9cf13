// The game's main function: start-up in its fixed order, then the main loop.
#include "game/app.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "console/commandline.h"
#include "console/osd.h"
#include "definitions/deffile.h"
#include "game/appfailure.h"
#include "game/commandline.h"
#include "game/demo/hashlog.h"
#include "game/demo/playback.h"
#include "game/demo/record.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/net/joining.h"
#include "game/net/netgame.h"
#include "game/net/netscript.h"
#include "net/transport.h"
#include "game/player/players.h"
#include "game/recording.h"
#include "game/screen/screen.h"
#include "game/screen/pool.h"
#include "game/version.h"
#include "game/worldhash.h"
#include "render/classic/sky.h"
#include "render/classic/view.h"
#include "resources/groupfiles.h"
#include "resources/searchpath.h"
#include "sound/config.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "system/input.h"
#include "system/paths.h"
#include "system/regularfile.h"
#include "system/startup.h"
#include "system/timer.h"
#include "system/video.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/tiles.h"
#include "world/voxels.h"

constexpr const char* PROGRAMNAME = "halvoric";  // its data, settings and saves folders
constexpr int32_t TIMERRATE = 140;            // timer ticks per second
constexpr int32_t ARTCACHEBYTES = 1048576;    // cache asked for by the tile art
constexpr int POOLTILE = 34;                  // the pool surface, 128 x 128
constexpr int COMPOSITETILE = 9215;           // tile 48 with tile 105 over it, 64 x 64
constexpr int32_t POOLTILEBYTES = 128 * 128;
constexpr int32_t COMPOSITETILEBYTES = 64 * 64;
constexpr int32_t ROLLTILEBYTES = 320 * 320;  // the rolled view's target, made during play

int restartvideo(const CommandArgs*) {
    // A restart also lists the display's modes again.
    forcemodeset = true;
    modelistvalid = false;
    if (setgraphicsmode(static_cast<uint8_t>(modefullscreen), modewidth, modeheight, bppsetting) != 0)
        OSD_PrintText("restartvid: Reset failed...\n");
    return 0;
}

int changevideomodecommand(const CommandArgs* args) {
    int32_t width = modewidth, height = modeheight, depth = modedepth;
    const char* const* words = args->arguments;
    switch (args->argumentcount) {
    case 1: depth = parsedecimalprefix(words[0]); break;
    case 2:
        width = parsedecimalprefix(words[0]);
        height = parsedecimalprefix(words[1]);
        break;
    case 3:
        width = parsedecimalprefix(words[0]);
        height = parsedecimalprefix(words[1]);
        depth = parsedecimalprefix(words[2]);
        break;
    default: return 1;
    }
    if (setgraphicsmode(static_cast<uint8_t>(modefullscreen), width, height, depth) != 0)
        OSD_PrintText("vidmode: Mode change failed!\n");
    return 0;
}

void registergamesymbols() {
    OSD_RegisterVariable("bpp", VARIABLE_INTEGER, &bppsetting, 1, nullptr);
    OSD_RegisterFunction("restartvid", 0, "restartvid: reinitialise the video mode", restartvideo);
    OSD_RegisterFunction("vidmode", 1, "vidmode [xdim ydim] [bpp]: immediately change the video mode",
                         changevideomodecommand);
    registerworldhashcommand();
}

void runnetscript() {
    if (!netscriptpath) return;
    NetScriptRec script;
    if (!readnetscript(netscriptpath, &script)) {
        netgameflag = 0;
        return;
    }
    if (!checknetscript(script)) {
        netgameflag = 0;
        return;
    }
    startnetgame(script);
}

void makesingleplayerlist() {
    // A join that failed has left the transport on: this closes its socket too.
    startmultiplayer(false);
}

// "game.cfg" of the working directory, else of the user's configuration directory: the
// defaults stand when it is missing or unreadable, and the message says which.
static void readsettings() {
    char path[SEARCHPATHLIMIT + 16] = "game.cfg";
    if (pathkind(path) == PathKind::missing) {
        char directory[SEARCHPATHLIMIT];
        userconfigdirectory(PROGRAMNAME, directory, sizeof directory);
        if (directory[0]) std::snprintf(path, sizeof path, "%s/game.cfg", directory);
        if (pathkind(path) == PathKind::missing) std::snprintf(path, sizeof path, "game.cfg");
    }
    if (readconfig(path) != 0) {
        switch (pathkind(path)) {
        case PathKind::missing: OSD_PrintText("Configuration file not found, using defaults.\n"); break;
        case PathKind::other: warnstartup("Configuration file %s is not a regular file, using defaults.", path); break;
        default: warnstartup("Configuration file %s cannot be read, using defaults.", path); break;
        }
        return;
    }
    if (std::strcmp(path, "game.cfg") != 0) OSD_PrintText("Settings read from %s\n", path);
    if (configlinesignored > 0)
        warnstartup("game.cfg: %d of %d lines name no known setting and were ignored.", configlinesignored,
                    configlinesread);
}

// Data is looked for in the working directory first, then beside the executable, in an
// installed copy and in the system's data directories.
static void findgamedata() {
    char* executabledirectory = SDL_GetBasePath();
    adddatadirectories(PROGRAMNAME, executabledirectory);
    SDL_free(executabledirectory);
}

// The command line's settings win over those of "game.cfg".
static void applycommandlinesettings() {
    if (fullscreenoption >= 0) modefullscreen = fullscreenoption;
    if (resolutionoption >= 0) resolutionindex = static_cast<uint8_t>(resolutionoption & 15);
}

constexpr const char* VOXELFILES[] = {"voxel000.dmq", "voxel001.dmq"};

// Indexes the tile art with room in the cache for what the game keeps locked there: its own
// tiles and the voxels. A damaged art file ends the start-up; a missing one is said aloud,
// and the game runs on with blank tiles.
static void loadart() {
    int64_t locked = POOLTILEBYTES + COMPOSITETILEBYTES + ROLLTILEBYTES;
    for (const char* name : VOXELFILES) {
        const int handle = openresource(name, 0);
        // Every mip level of a voxel is rounded up to 16 bytes in the cache.
        if (handle >= 0) locked += resourcelength(handle) + VOXELLEVELLIMIT * 16;
        closeresource(handle);
    }
    cachelockedbytes = static_cast<int32_t>(locked);
    const int first = openresource("tiles000.art", 0);
    closeresource(first);
    if (first < 0) warnstartup("tiles000.art: %s; every tile is blank", missingfilefault("tiles000.art"));
    if (loadpics("tiles000.art", ARTCACHEBYTES) != 0) failstartup("%s; cannot start", artfileproblem);
}

// Loads the voxel file into the next free slot and draws `tile` with it.
static void loadtilevoxel(const char* name, int tile) {
    if (loadvoxel(voxelcount, name) != 0) return;
    tilevoxel[tile] = voxelcount;
    voxelcount++;
}

// The extra palette lookups: 16 shifts every colour by 32, 17 and 18 add grey and blue fog.
static void makegamelookups() {
    uint8_t remap[256];
    for (int i = 0; i < 256; i++) remap[i] = static_cast<uint8_t>((i + 32) & 255);
    makelookup(16, remap, 0, 0, 0, true);
    for (int i = 0; i < 256; i++) remap[i] = static_cast<uint8_t>(i);
    makelookup(17, remap, 24, 24, 24, true);
    makelookup(18, remap, 8, 8, 48, true);
}

int app_main(int count, char** arguments) {
    registergamesymbols();
    setapptitle(gamename);
    readcommandline(count, arguments);

    findgamedata();
    OSD_OpenLog("console.txt");
    writeearlymessages();
    readsettings();
    applycommandlinesettings();
    if (netscriptpath) netgameflag = 1;

    addgroupfile("stuff.dat");
    addgroupfile("pictures.zip");
    engineinit();
    enginestarted = true;
    requirecolourfiles();
    gameservicehook = gameservice;
    startinput();
    if (mousesetting) startmouse();
    starttimer(TIMERRATE);

    gamestarted = 0;
    runnetscript();
    gamestarted = 1;
    if (netgameflag == 0)
        makesingleplayerlist();
    else
        viewedplayer = localplayer;

    // Until a frame shows one of the game's own sky tiles, the backdrop is two plain panels wide.
    skytilebits = 1;
    skytileoffsets[0] = skytileoffsets[1] = 0;

    if (!nosoundoption) {
        soundstart(0, nomusicoption ? 0 : musicsetting, samplerateentry(samplerateindex));
        musicopen("neatsong.ogg");
        musicplay();
    }

    loadart();
    loadtilevoxel(VOXELFILES[0], 120);
    loadtilevoxel(VOXELFILES[1], 110);
    if (loaddeffile("halvoric.def") == 0) reportmessage("Definitions file loaded.\n");

    if (!createtile(POOLTILE, 128, 128)) {
        std::fputs("Not enough memory for slime!\n", stdout);
        std::exit(EXITSTARTUPFAILURE);
    }
    if (createtile(COMPOSITETILE, 64, 64)) {
        copytilepart(48, 0, 0, 64, 64, COMPOSITETILE, 0, 0);
        copytilepart(105, 0, 0, 64, 64, COMPOSITETILE, 0, 0);
    }
    buildgametables();
    makegamelookups();

    loadlevel(mapname);
    recordedcount = 0;
    const char* demopath = timedemopath ? timedemopath : playdemopath;
    if (demopath) {
        if (loaddemo(demopath) != 0) {
            shutdowngame();
            std::exit(1);
        }
        startdemoplayers();
    } else {
        int16_t order[MAXPLAYERS];
        const int listed = playerorder(order);
        for (int k = 0; k < listed; k++) spawnplayer(order[k]);
    }
    if (waitforready() != 0) {
        sendquitpacket();
        shutdowngame();
        std::exit(0);
    }
    if (hashlogpath) openworldhashlog(hashlogpath);
    if (recordpath && !demopath) startdemorecording(recordpath);

    inputclock = 0;
    tickcount = 0;
    lastsampletick = 0;
    worldticks = 0;
    if (timedemopath) timedemo(!timedemonodraw);
    drawgamescreen(viewedplayer, 65536);
    if (playdemopath) playdemo();
    samplingenabled = true;
    return runmainloop();
}
