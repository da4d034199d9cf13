// Opening and closing the SDL audio device; its callback hands every buffer to the mixer.
#include "sound/device.h"

#include <cstdio>

#include "sound/mixer.h"

// Manages the one SDL output the mixer feeds. Opening starts the audio subsystem, requests 16-bit
// stereo, records the obtained rate for the mixer and then normally lets playback run; a failure
// saves SDL's message and undoes what was started. Afterwards SDL pulls sound by calling the
// callback on its own thread.
SDL_AudioDeviceID audiodevice = 0;
bool mixbycaller = false;

namespace {

constexpr int DEVICEBUFFERFRAMES = 1024;  // about 23 ms at 44100 Hz
char deviceerror[256];

void SDLCALL audiocallback(void*, Uint8* stream, int bytes) {
    // Two 16-bit samples make a 4-byte frame, so 4096 bytes are 1024 frames.
    mixaudio(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace

bool openaudiodevice(int32_t rate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::snprintf(deviceerror, sizeof deviceerror, "Error initializing output device: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = DEVICEBUFFERFRAMES;
    wanted.callback = audiocallback;
    SDL_AudioSpec obtained{};
    audiodevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audiodevice == 0) {
        std::snprintf(deviceerror, sizeof deviceerror, "Error initializing output device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Set while the device is still paused, as SDL opens it, because the mixer divides by this
    // rate.
    mixrate = obtained.freq;
    if (!mixbycaller) SDL_PauseAudioDevice(audiodevice, 0);
    return true;
}

void closeaudiodevice() {
    if (audiodevice == 0) return;
    SDL_CloseAudioDevice(audiodevice);
    audiodevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* audiodeviceerror() { return deviceerror; }

const char* audiodrivername() {
    const char* name = audiodevice != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "No Sound";
}
