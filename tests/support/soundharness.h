// The sound started on SDL's dummy device held paused, so that a test renders the mixer itself
// and its time is the test's to control; the wave bank and music come from a group file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/waveformat.h"

// A wave of `length` samples all at `level` (128 = silence), for output that is easy to predict.
std::vector<uint8_t> levelwave(int length, uint8_t level);

// Writes a group file holding `files` (name, bytes), registers it and starts the sound at
// `rate` Hz on SDL's dummy driver with music on or off. Returns false when the sound did not start.
bool startsoundharness(int32_t rate, bool music,
                       const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

// A bank file of the waves.
std::vector<uint8_t> wavebankfile(const std::vector<WaveImage>& waves);

// Renders the next `frames` stereo frames through the mixer.
std::vector<int16_t> renderaudio(int frames);

// Stops the sound and closes the group files.
void stopsoundharness();
