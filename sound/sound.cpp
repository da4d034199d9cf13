// Starting and stopping the sound, with the start-up report on the console.
#include "sound/sound.h"

#include <SDL.h>

#include <algorithm>

#include "console/osd.h"
#include "sound/device.h"
#include "sound/library.h"
#include "sound/music.h"
#include "sound/playsound.h"
#include "sound/wavebank.h"

// Brings the sound up and down. soundstart checks the SDL library, starts the sound library at the
// clamped rate and then loads the bank; soundstop closes the music, then the library, then empties
// the table. soundon links the two: it blocks a second start and tells soundstop whether there is
// anything to close.
bool soundon = false;
bool musicon = false;

namespace {

constexpr char SOUNDLAYERVERSION[] = "1.00";  // this mixer and its calls
// SDL releases before this one lack the audio calls the layer uses.
constexpr int SDLMAJORNEEDED = 2, SDLMINORNEEDED = 0, SDLPATCHNEEDED = 4;

}  // namespace

void soundstart(int32_t unused, int32_t music, int32_t samplerate) {
    if (soundon) return;
    musicon = music != 0;
    const int32_t rate = std::clamp(samplerate, SOUNDRATEMIN, SOUNDRATEMAX);
    SDL_version linked;
    SDL_version compiled;
    SDL_GetVersion(&linked);
    SDL_VERSION(&compiled);
    OSD_PrintText("Initializing Torvex sound over SDL audio...\n");
    OSD_PrintText("  Linked version: Torvex sound %s, SDL %d.%d.%d\n", SOUNDLAYERVERSION, compiled.major,
                  compiled.minor, compiled.patch);
    OSD_PrintText("  Library version: SDL %d.%d.%d\n", linked.major, linked.minor, linked.patch);
    if (SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) <
        SDL_VERSIONNUM(SDLMAJORNEEDED, SDLMINORNEEDED, SDLPATCHNEEDED)) {
        OSD_PrintText("  ... Failure: SDL library too old! Sound disabled.\n");
        return;
    }
    OSD_PrintText("  Samplerate: %d hz\n", rate);
    if (soundlibraryinit(rate)) {
        OSD_PrintText("  ... Success\n");
        soundon = true;
    } else {
        OSD_PrintText("  ... Failure: %s\n", audiodeviceerror());
    }
    OSD_PrintText("Using SDL \"%s\" output driver\n", audiodrivername());
    // Loaded after the library starts, since samples are made only while it runs; after a failed
    // start the table still gets its names.
    loadwavebank(WAVEBANKNAME);
    freesoundslots();
}

void soundstop() {
    if (soundon) {
        // The music closes while the library still runs, because stopping it calls
        // musicstreamhalt.
        musicclose();
        soundlibraryclose();
    }
    clearwavetable();
    soundon = false;
}
