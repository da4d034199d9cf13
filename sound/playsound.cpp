// Playing one effect: the wave by name, a channel slot, then pitch, volume and start.
#include "sound/playsound.h"

#include "sound/library.h"
#include "sound/sound.h"
#include "sound/wavebank.h"

int32_t soundslots[SOUNDSLOTCOUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

int foldcase(char c) {
    const auto code = static_cast<unsigned char>(c);
    return (code >= 'a' && code <= '{') ? code - 32 : code;
}

bool wavenamematches(const char* name, const char* entry) {
    for (int i = 0; i < WAVENAMELENGTH; i++) {
        if (name[i] == 0) return true;
        if (foldcase(name[i]) != foldcase(entry[i])) return false;
    }
    return true;
}

// The first slot whose sound has ended; else the slot past 0 whose sound has played furthest,
// stopped (slot 0 when none has played further than the start).
int chooseslot() {
    for (int slot = 0; slot < SOUNDSLOTCOUNT; slot++) {
        if (!channelisplaying(soundslots[slot])) return slot;
    }
    int chosen = 0;
    int32_t furthest = 0;
    for (int slot = 1; slot < SOUNDSLOTCOUNT; slot++) {
        const int32_t position = channelposition(soundslots[slot]);
        if (position > furthest) {
            furthest = position;
            chosen = slot;
        }
    }
    channelstop(soundslots[chosen]);
    return chosen;
}

}  // namespace

int findwave(const char* name) {
    for (int i = WAVELIMIT - 1; i >= 0; i--) {
        if (wavenamematches(name, wavetable[i].name)) return i;
    }
    return -1;
}

void playsound(const char* name, int32_t pitch, int32_t volume) {
    if (!soundon) return;
    const int wave = findwave(name);
    if (wave < 0) return;
    const int slot = chooseslot();
    const int32_t handle = channelplay(wavetable[wave].sample);
    if (handle < 0) return;
    channelsetfrequency(handle, static_cast<int32_t>(static_cast<int64_t>(pitch) * WAVEBASERATE / SOUNDBASEPITCH));
    channelsetvolume(handle, volume);
    channelsetpaused(handle, false);
    soundslots[slot] = handle;
}

void playsoundmix(const char* name, int32_t pitch, int32_t a, int32_t b) {
    playsound(name, pitch, (a * b) >> 1);
}

void freesoundslots() {
    for (int32_t& slot : soundslots) slot = -1;
}
