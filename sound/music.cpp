// The music calls of the game over the stream decoder and the mixer.
#include "sound/music.h"

#include "sound/library.h"
#include "sound/musicbuffer.h"
#include "sound/musicstream.h"
#include "sound/sound.h"

bool musicplaying = false;
uint32_t musicfirstframe = 0;
bool musicrestart = false;

namespace {

constexpr uint32_t MUSICTOPUPFRAMES = 4096;  // room worth a decode; the game calls in far more often

}  // namespace

void musicopen(const char* name) {
    if (!musicon || !soundon || musicstreamready) return;
    // The mixer owns the buffer's read side: it skips to the new stream when told to play it.
    musicfirstframe = musicframeswritten.load(std::memory_order_relaxed);
    musicrestart = openmusicstream(name);
}

void musicplay() {
    if (!musicstreamready || musicplaying) return;
    decodemusicstream(INT32_MAX);
    musicstreamstart(musicstreamrate, musicfirstframe, musicrestart);
    musicrestart = false;
    musicplaying = true;
}

void musicstop() {
    if (!musicplaying) return;
    musicstreamhalt();
    musicplaying = false;
}

void musicupdate() {
    if (!musicplaying) return;
    // A stream closed as damaged has nothing more to give.
    if (!musicstreamready) musicstop();
    else if (musicbufferspace() >= MUSICTOPUPFRAMES) decodemusicstream(INT32_MAX);
}

void musicclose() {
    musicstop();
    closemusicstream();
}
