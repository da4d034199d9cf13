// The SDL audio device the mixer plays through.
#pragma once

#include <SDL.h>

#include <cstdint>

extern SDL_AudioDeviceID audiodevice;  // 0 while no device is open
extern bool mixbycaller;  // set before the device opens: it stays paused and the caller renders
                          // with mixaudio, so a test controls the mixer's time

// Starts SDL's audio and opens the default output as 16-bit stereo at `rate` (SDL converts to
// what the hardware takes), with mixaudio as its callback. False, with SDL's reason kept for
// audiodeviceerror, when there is no device or SDL refuses one.
bool openaudiodevice(int32_t rate);

// Closes the device, waiting for a running callback to return, and stops SDL's audio.
void closeaudiodevice();

// Why the last openaudiodevice failed.
const char* audiodeviceerror();

// The name of SDL's audio driver in use, or "No Sound".
const char* audiodrivername();
