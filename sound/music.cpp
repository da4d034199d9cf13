// The music calls of the game over the stream decoder and the mixer.
#include "sound/music.h"

#include "sound/library.h"
#include "sound/musicbuffer.h"
#include "sound/musicstream.h"
#include "sound/sound.h"

bool musicplaying = false;

namespace {

constexpr uint32_t MUSICTOPUPFRAMES = 4096;  // room worth a decode; the game calls in far more often

}  // namespace

void musicopen(const char* name) {
    if (!musicon || !soundon || musicstreamready) return;
    emptymusicbuffer();
    openmusicstream(name);
}

void musicplay() {
    if (!musicstreamready || musicplaying) return;
    decodemusicstream(INT32_MAX);
    musicstreamstart(musicstreamrate);
    musicplaying = true;
}

void musicstop() {
    if (!musicplaying) return;
    musicstreamhalt();
    musicplaying = false;
}

void musicupdate() {
    if (musicplaying && musicbufferspace() >= MUSICTOPUPFRAMES) decodemusicstream(INT32_MAX);
}

void musicclose() {
    musicstop();
    closemusicstream();
}
