// The synthesis primitives of the generated sounds.
#include "tools/makedata/wavesynth.h"

#include <algorithm>
#include <cmath>

namespace {

// Generates and processes sounds as float samples, then turns them into bytes. A signal usually
// begins in oscillator, is shaped in place by the envelope, tremolo and filter functions, and can
// be summed into a longer one by mixin. Intermediate values may leave -1..1; normalise brings the
// peak back, and tobytes clips whatever still exceeds the range. Filter and phase state is local
// to a call, so processing a sound in pieces differs from processing it whole.
constexpr float TWOPI = 6.28318530717958647f;

// Expects phase in 0..1, excluding 1. The triangle's halves meet at 1 when phase is 0.5. Noise
// gives 0 here because oscillator produces it itself.
float shapevalue(Shape shape, float phase) {
    switch (shape) {
    case Shape::sine: return std::sin(TWOPI * phase);
    case Shape::square: return phase < 0.5f ? 0.8f : -0.8f;
    case Shape::saw: return 2.0f * phase - 1.0f;
    case Shape::triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Shape::noise: return 0.0f;
    }
    return 0.0f;
}

// Gives the share of the remaining distance a filter moves per sample. The cap at 0.45 of the rate
// holds it to about 0.94, so the filter never overshoots its input.
float onepolecoefficient(float cutoff, int rate) {
    return 1.0f - std::exp(-TWOPI * std::min(cutoff, 0.45f * rate) / static_cast<float>(rate));
}

}  // namespace

float NoiseSource::next() {
    // The unsigned arithmetic wraps by definition, which keeps the sequence repeatable. The low 8
    // bits are dropped since they repeat soonest; the 24 bits left fit a float exactly and map to
    // -1 up to just below 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<int32_t>(state >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
}

Signal oscillator(Shape shape, float from, float to, float seconds, int rate, uint32_t seed, float vibratodepth,
                  float vibratorate) {
    const int count = static_cast<int>(seconds * rate);
    Signal out(static_cast<size_t>(count));
    NoiseSource noise{seed};
    float phase = 0.0f, held = noise.next();
    for (int i = 0; i < count; i++) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        // Equal times give equal ratios: a glide from 100 to 400 Hz passes 200 Hz halfway. Both
        // ends must be above zero.
        float frequency = from * std::pow(to / from, t);
        if (vibratodepth != 0.0f)
            frequency *= 1.0f + vibratodepth * std::sin(TWOPI * vibratorate * static_cast<float>(i) / rate);
        // Phase is accumulated rather than computed from i, so a changing frequency bends the wave
        // without jumps.
        phase += frequency / static_cast<float>(rate);
        if (shape == Shape::noise) {
            // A new value is drawn when a cycle completes: 2000 Hz at a rate of 8000 holds each
            // value for four samples.
            if (phase >= 1.0f) held = noise.next();
            out[i] = held;
        } else {
            out[i] = shapevalue(shape, phase - std::floor(phase));
        }
        phase -= std::floor(phase);
    }
    return out;
}

void envelope(Signal& signal, float attack, float decay, int rate) {
    const int attackcount = std::max(1, static_cast<int>(attack * rate));
    // The natural log of 0.001 spread over the decay, so that many samples after the attack the
    // gain is 0.001.
    const float fall = std::log(0.001f) / std::max(1.0f, decay * rate);
    // At rates below 500 this is 0, and the fade branch, with its division, is never entered.
    const int fadecount = rate / 500;
    const int count = static_cast<int>(signal.size());
    for (int i = 0; i < count; i++) {
        float gain = i < attackcount ? static_cast<float>(i) / attackcount : std::exp(fall * (i - attackcount));
        if (i >= count - fadecount) gain *= static_cast<float>(count - 1 - i) / fadecount;
        signal[i] *= gain;
    }
}

void fadeout(Signal& signal, float seconds, int rate) {
    const auto count = static_cast<int>(signal.size());
    // At least one sample is faded, so even 0 seconds silences the last one. An empty signal gives
    // 0 and skips the loop.
    const int fadecount = std::min(count, std::max(1, static_cast<int>(seconds * rate)));
    for (int i = count - fadecount; i < count; i++) signal[i] *= static_cast<float>(count - 1 - i) / fadecount;
}

void tremolo(Signal& signal, float hertz, float depth, int rate) {
    for (size_t i = 0; i < signal.size(); i++)
        signal[i] *= 1.0f - depth * 0.5f * (1.0f + std::sin(TWOPI * hertz * static_cast<float>(i) / rate));
}

void lowpass(Signal& signal, float from, float to, int rate) {
    float state = 0.0f;
    const auto count = static_cast<float>(signal.size());
    for (size_t i = 0; i < signal.size(); i++) {
        const float cutoff = from * std::pow(to / from, static_cast<float>(i) / count);
        // The coefficient is recomputed per sample because the cut-off moves.
        state += onepolecoefficient(cutoff, rate) * (signal[i] - state);
        signal[i] = state;
    }
}

void highpass(Signal& signal, float cutoff, int rate) {
    const float coefficient = onepolecoefficient(cutoff, rate);
    float low = 0.0f;
    for (float& value : signal) {
        low += coefficient * (value - low);
        // What the low-pass has followed so far is removed, leaving the fast changes.
        value -= low;
    }
}

void mixin(Signal& into, const Signal& part, float gain, float offset, int rate) {
    const auto start = static_cast<size_t>(offset * rate);
    // Growth is filled with silence, so parts may be added in any order. The offset must not be
    // negative.
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0f);
    for (size_t i = 0; i < part.size(); i++) into[start + i] += gain * part[i];
}

void normalise(Signal& signal, float peak) {
    float largest = 0.0f;
    for (float value : signal) largest = std::max(largest, std::fabs(value));
    // A silent or empty signal has no peak to scale by and would divide by zero.
    if (largest <= 0.0f) return;
    for (float& value : signal) value *= peak / largest;
}

std::vector<uint8_t> tobytes(const Signal& signal) {
    std::vector<uint8_t> out(signal.size());
    for (size_t i = 0; i < signal.size(); i++)
        out[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lrint(signal[i] * 127.0f)), -127, 127) + 128);
    return out;
}
