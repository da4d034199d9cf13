// The game's sound effects, each synthesized from oscillators, noise, envelopes and filters,
// for the wave bank "WAVES.ZRQ".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/waveformat.h"

struct GeneratedWave {
    std::string name;
    int32_t loopstart;
    int32_t looplength;  // 0: played once
    std::vector<uint8_t> samples;
};

// Every wave the game plays, in bank order.
std::vector<GeneratedWave> makesoundeffects();

// The bank's view of the waves; it refers to their samples, so they must outlive it.
std::vector<WaveImage> waveimages(const std::vector<GeneratedWave>& waves);
