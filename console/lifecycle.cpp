// OSD_Start and OSD_Shutdown: the console's whole state goes back to its initial values.
#include "console/lifecycle.h"

#include <cstdlib>

#include "console/builtins.h"
#include "console/completion.h"
#include "console/editline.h"
#include "console/osd.h"
#include "console/symbols.h"
#include "console/textbuffer.h"

// Starting and shutting down both restore a blank console, so OSD_Start can run again after
// OSD_Shutdown.
bool osdstarted = false;
bool osdexithandlerplaced = false;
bool osdvisible = false;
int osdtogglekey = 69;

static void shutdownatexit() { OSD_Shutdown(); }

void OSD_Start() {
    if (osdstarted) return;
    cleartextbuffer();
    // Set before registerbuiltins, because registering a symbol calls OSD_Start while this is
    // false.
    osdstarted = true;
    // The flag survives OSD_Shutdown, so a restart adds no second exit handler.
    if (!osdexithandlerplaced) osdexithandlerplaced = std::atexit(shutdownatexit) == 0;
    registerbuiltins();
}

void OSD_Shutdown() {
    freesymbols();
    OSD_OpenLog(nullptr);
    resettextlayout();
    cleartextbuffer();
    resetediting();
    resetcompletion();
    osdvisible = false;
    osdhooks = osddefaulthooks;
    osdstarted = false;
}
