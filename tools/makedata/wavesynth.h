// Sound synthesis for the generated effects and music: oscillators with pitch sweeps, noise,
// envelopes and one-pole filters over float signals, and the conversion to 8-bit samples.
#pragma once

#include <cstdint>
#include <vector>

using Signal = std::vector<float>;  // -1..1 at the signal's own rate

enum class Shape { sine, square, saw, triangle, noise };

// A deterministic noise source: -1..1, the same sequence for the same seed on every machine.
struct NoiseSource {
    uint32_t state;
    float next();
};

// `seconds` of an oscillator whose frequency glides exponentially from `from` to `to` Hz, with
// a vibrato of `vibratodepth` (fraction of the frequency) at `vibratorate` Hz. Noise ignores the
// frequency except as a sample-and-hold rate, so it too can be pitched.
Signal oscillator(Shape shape, float from, float to, float seconds, int rate, uint32_t seed = 1,
                  float vibratodepth = 0.0f, float vibratorate = 0.0f);

// Shapes the loudness: a linear rise over `attack` seconds, then an exponential fall that loses
// 60 dB over `decay` seconds; the last 2 ms fade to silence so that no sample ends on a click.
void envelope(Signal& signal, float attack, float decay, int rate);

// Fades the last `seconds` linearly to silence.
void fadeout(Signal& signal, float seconds, int rate);

// Multiplies by a low-frequency sine tremolo of depth 0..1.
void tremolo(Signal& signal, float hertz, float depth, int rate);

// One-pole filters with the cut-off gliding exponentially from `from` to `to` Hz.
void lowpass(Signal& signal, float from, float to, int rate);
void highpass(Signal& signal, float cutoff, int rate);

// Adds `part` times `gain` into `into` starting at `offset` seconds, growing `into` as needed.
void mixin(Signal& into, const Signal& part, float gain, float offset, int rate);

// Scales the signal so that its peak reaches `peak`.
void normalise(Signal& signal, float peak);

// 8-bit unsigned samples, 128 = silence.
std::vector<uint8_t> tobytes(const Signal& signal);
