// Engine start-up and shut-down in their fixed order.
#include "world/engine.h"

#include "console/glsettings.h"
#include "render/classic/camera.h"
#include "render/classic/cpuvariants.h"
#include "render/classic/projection.h"
#include "render/polygon/models.h"
#include "render/polygon/replacements.h"
#include "resources/cache.h"
#include "system/modelist.h"
#include "system/system.h"
#include "system/timer.h"
#include "world/mapseen.h"
#include "world/palette.h"
#include "world/tables.h"
#include "world/tiles.h"
#include "world/voxels.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Brings the engine's shared state to a known starting point and takes it down again, each as one
// straight sequence of calls. Start-up tests only the result of startsystem, then clears the
// tables, counters and flags kept by other modules before it reads the palette. Shut-down stops
// the system layer first, then releases files and memory and clears the pointers to them.
bool optimisedroutines = true;
void (*gameservicehook)();

void callgameservice() {
    if (gameservicehook != nullptr) gameservicehook();
}

void checkp6setting() {
    const char* value = std::getenv("TORVEX_NOP6");
    // An unset variable comes back as null, which strcasecmp must not receive.
    if (value != nullptr && strcasecmp(value, "TRUE") == 0) {
        std::printf("Disabling P6 optimizations.\n");
        optimisedroutines = false;
    }
}

void engineinit() {
    if (startsystem() != 0) std::exit(1);
    checkp6setting();
    // The environment check has to come first, because it can clear this flag.
    if (optimisedroutines) selectcpuvariants();
    readtablesfile();
    tickcount = 0;
    shadedistance = 512;
    skyshadedistance = 512;
    resetvoxels();
    registerengineconsolesymbols();
    resetmodels();
    resetreplacements();
    // Must be false before readpalettefile runs below, since that reads the file once per run.
    paletteloaded = false;
    freecolourtables();
    std::memset(tilepixels, 0, sizeof tilepixels);
    clearmapseen();
    modecount = 0;
    modelistvalid = false;
    readpalettefile();
}

void engineshutdown() {
    stopsystem();
    closeartfile();
    freecolourtables();
    releaseprojection();
    closecache();
    std::free(tilecachememory);
    tilecachememory = nullptr;
    std::memset(tilepixels, 0, sizeof tilepixels);
    std::memset(voxellevels, 0, sizeof voxellevels);
    resetmodels();
    resetreplacements();
}
