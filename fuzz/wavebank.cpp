// Fuzzes the wave bank: any bytes as "WAVES.ZRQ", loaded into the library's samples, then every
// wave played at a pitch taken from the input and mixed, so that each sample is read to its end
// and round its loop.

#include <cstdint>
#include <string>

#include "fuzz/support/scratchdirectory.h"
#include "fuzz/support/silentsound.h"
#include "sound/channels.h"
#include "sound/commandqueue.h"
#include "sound/library.h"
#include "sound/mixer.h"
#include "sound/samples.h"
#include "sound/wavebank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("wavebank");
    static const bool started = startsilentsound(11025);
    if (!started) return 0;
    const InDirectory inside(directory);
    if (!writeinput("WAVES.ZRQ", data, size)) return 0;

    loadwavebank("WAVES.ZRQ");
    int16_t out[2 * 512];
    for (int i = 0; i < wavecount && i < WAVELIMIT; i++) {
        const int32_t handle = channelplay(wavetable[i].sample);
        if (handle < 0) continue;
        channelsetfrequency(handle, size > 0 ? 1000 + data[i % size] * 700 : 11025);
        channelsetvolume(handle, 255);
        channelsetpaused(handle, false);
        if (i % 16 == 15) mixaudio(out, 512);
    }
    for (int pass = 0; pass < 8; pass++) mixaudio(out, 512);
    // The mixer runs only here, so the channels and samples can go at once for the next input.
    resetchannels();
    clearsoundcommands();
    freesamples();
    return 0;
}
