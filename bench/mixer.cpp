// Prints the mixer's cost per output frame at 44100 Hz with all 16 channels playing looped waves
// at assorted pitches and the music mixed in, as a share of one core; given an Ogg Vorbis file,
// also the cost of decoding it into the music buffer on the game's side.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "resources/groupfiles.h"
#include "sound/channels.h"
#include "sound/device.h"
#include "sound/library.h"
#include "sound/mixer.h"
#include "sound/musicbuffer.h"
#include "sound/musicstream.h"
#include "sound/samples.h"

namespace {

constexpr int32_t RATE = 44100;
constexpr int BLOCKFRAMES = 1024;  // what the device asks for at a time
constexpr int SECONDS = 60;        // of audio rendered

// Keeps the music buffer full with a made-up signal, as the decoder would.
void fillmusic(uint32_t& phase) {
    uint32_t index = musicframeswritten.load();
    for (uint32_t space = musicbufferspace(); space > 0; space--) {
        const auto level = static_cast<int16_t>((phase++ * 97) & 0x3FFF);
        putmusicframe(level, static_cast<int16_t>(-level), index++);
    }
    musicframeswritten.store(index);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixbycaller = true;
    if (!soundlibraryinit(RATE)) {
        std::fprintf(stderr, "bench_mixer: no dummy audio device\n");
        return 1;
    }
    uint32_t random = 99;
    std::vector<uint8_t> data(22050);
    for (int channel = 0; channel < CHANNELLIMIT; channel++) {
        for (uint8_t& value : data) value = static_cast<uint8_t>((random = random * 1664525u + 1013904223u) >> 24);
        const int sample = samplealloc(static_cast<int32_t>(data.size()), true);
        sampleupload(sample, data.data());
        samplesetlooppoints(sample, 1000, 20000);
        const int32_t handle = channelplay(sample);
        channelsetfrequency(handle, 5000 + channel * 1500);
        channelsetvolume(handle, 200);
        channelsetpaused(handle, false);
    }
    uint32_t phase = 0;
    fillmusic(phase);
    musicstreamstart(32000, 0, true);  // resampled, as most streams are

    std::vector<int16_t> out(2 * BLOCKFRAMES);
    const int blocks = SECONDS * RATE / BLOCKFRAMES;
    double mixing = 0;
    int64_t sink = 0;
    for (int block = 0; block < blocks; block++) {
        fillmusic(phase);
        const auto start = std::chrono::steady_clock::now();
        mixaudio(out.data(), BLOCKFRAMES);
        mixing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sink += out[block % (2 * BLOCKFRAMES)];
    }
    int playing = 0;
    for (int channel = 0; channel < CHANNELLIMIT; channel++) playing += mixchannels[channel].data != nullptr ? 1 : 0;
    const double frames = static_cast<double>(blocks) * BLOCKFRAMES;
    const double nanoseconds = mixing * 1e9 / frames;
    std::printf("mixaudio: %d channels and music at %d Hz: %.1f ns per output frame, %.3f %% of one core (check %lld)\n",
                playing, RATE, nanoseconds, nanoseconds * RATE / 1e7, static_cast<long long>(sink & 1));

    if (argc > 1) {
        // Decoding is the game thread's share; measured over the whole file, looped once.
        resetmusicmix();
        if (!openmusicstream(argv[1])) return 1;
        const int32_t streamrate = musicstreamrate;
        const auto start = std::chrono::steady_clock::now();
        int64_t decoded = 0;
        for (int round = 0; round < 200; round++) {
            emptymusicbuffer();
            musicframesread.store(musicframeswritten.load());
            decoded += decodemusicstream(static_cast<int32_t>(MUSICBUFFERFRAMES));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double perframe = seconds * 1e9 / static_cast<double>(decoded);
        std::printf("decodemusicstream: %s at %d Hz: %.1f ns per stream frame, %.3f %% of one core\n", argv[1],
                    streamrate, perframe, perframe * streamrate / 1e7);
        closemusicstream();
    }
    soundlibraryclose();
    return 0;
}
