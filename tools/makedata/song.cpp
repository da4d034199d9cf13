// The music: a minor-key groove of 32 bars in four sections (intro, theme, bridge, theme again)
// over the chords Am F C G. Note tails that run past the end are folded back into the start, so
// the loop has no seam.
#include "tools/makedata/song.h"

#include <algorithm>
#include <cmath>

#include "tools/builder/oggwriter.h"
#include "tools/makedata/wavesynth.h"

namespace {

constexpr float BEATSPERMINUTE = 112.0f;
constexpr int BARS = 32;
constexpr int STEPSPERBAR = 16;   // sixteenth notes
constexpr float QUALITY = 0.2f;   // Vorbis variable bit rate quality
constexpr int SONGSERIAL = 0x4E454154;  // the Ogg stream serial, fixed so that the file never changes
constexpr float STEPSECONDS = 60.0f / BEATSPERMINUTE / 4.0f;

// Semitones above A of each bar's chord root (A minor, F, C, G), two bars each.
constexpr int CHORDROOTS[4] = {0, -4, 3, -2};
constexpr bool CHORDMINOR[4] = {true, false, false, false};

float notefrequency(int semitonesfroma4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesfroma4) / 12.0f); }

struct Track {
    Signal left, right;
};

// Adds a mono part at `start` seconds panned from -1 (left) to 1 (right).
void place(Track& song, const Signal& part, float gain, float start, float pan) {
    const float leftgain = gain * std::sqrt(0.5f * (1.0f - pan)), rightgain = gain * std::sqrt(0.5f * (1.0f + pan));
    mixin(song.left, part, leftgain, start, SONGRATE);
    mixin(song.right, part, rightgain, start, SONGRATE);
}

int chordofbar(int bar) { return (bar / 2) % 4; }

void drums(Track& song, int bar, int section) {
    for (int step = 0; step < STEPSPERBAR; step++) {
        const float at = (bar * STEPSPERBAR + step) * STEPSECONDS;
        if (step % 4 == 0 || (section >= 2 && step == 10)) {
            Signal kick = oscillator(Shape::sine, 120.0f, 40.0f, 0.25f, SONGRATE);
            envelope(kick, 0.002f, 0.25f, SONGRATE);
            place(song, kick, 0.55f, at, 0.0f);
        }
        if (section > 0 && (step == 4 || step == 12)) {
            Signal snare = oscillator(Shape::noise, 9000.0f, 9000.0f, 0.2f, SONGRATE, 7 + bar);
            lowpass(snare, 6000.0f, 3000.0f, SONGRATE);
            envelope(snare, 0.001f, 0.16f, SONGRATE);
            place(song, snare, 0.3f, at, 0.15f);
        }
        if (step % 2 == 0) {
            Signal hat = oscillator(Shape::noise, 20000.0f, 20000.0f, 0.05f, SONGRATE, 1000 + bar * 16 + step);
            highpass(hat, 5000.0f, SONGRATE);
            envelope(hat, 0.001f, step % 4 == 2 ? 0.05f : 0.025f, SONGRATE);
            place(song, hat, 0.12f, at, -0.4f);
        }
    }
}

void bass(Track& song, int bar) {
    const int root = CHORDROOTS[chordofbar(bar)] - 24;
    // A syncopated line: root, octave and fifth on a fixed rhythm.
    constexpr int PATTERN[8][2] = {{0, 0}, {3, 0}, {6, 12}, {8, 0}, {10, 7}, {11, 0}, {14, 12}, {15, 7}};
    for (const auto& note : PATTERN) {
        const float at = (bar * STEPSPERBAR + note[0]) * STEPSECONDS;
        const float frequency = notefrequency(root + note[1]);
        Signal tone = oscillator(Shape::saw, frequency, frequency, 2.5f * STEPSECONDS, SONGRATE);
        lowpass(tone, 900.0f, 250.0f, SONGRATE);
        envelope(tone, 0.004f, 0.6f, SONGRATE);
        place(song, tone, 0.5f, at, 0.0f);
    }
}

void chords(Track& song, int bar) {
    if (bar % 2 != 0) return;
    const int chord = chordofbar(bar);
    const int third = CHORDMINOR[chord] ? 3 : 4;
    const int notes[3] = {CHORDROOTS[chord] - 12, CHORDROOTS[chord] - 12 + third, CHORDROOTS[chord] - 12 + 7};
    const float at = bar * STEPSPERBAR * STEPSECONDS, length = 2 * STEPSPERBAR * STEPSECONDS;
    for (int k = 0; k < 3; k++) {
        const float frequency = notefrequency(notes[k]);
        Signal pad = oscillator(Shape::saw, frequency, frequency, length, SONGRATE, 1, 0.004f, 4.5f + k);
        mixin(pad, oscillator(Shape::saw, frequency * 1.006f, frequency * 1.006f, length, SONGRATE), 1.0f, 0.0f,
              SONGRATE);
        lowpass(pad, 700.0f, 1400.0f, SONGRATE);
        envelope(pad, 0.4f, 6.0f, SONGRATE);
        place(song, pad, 0.09f, at, -0.5f + 0.5f * k);
    }
}

// The theme: a phrase on the A minor pentatonic scale chosen by a fixed pseudo-random walk, the
// same walk for both statements of the theme, ending each phrase on its chord's root.
void melody(Track& song, int bar, int section, NoiseSource& walk, int& degree) {
    constexpr int SCALE[] = {0, 3, 5, 7, 10, 12, 15, 17, 19, 22, 24};
    constexpr int DEGREES = sizeof SCALE / sizeof SCALE[0];
    constexpr int RHYTHM[2][6] = {{0, 3, 6, 8, 10, 12}, {0, 2, 4, 7, 10, 14}};
    const int transpose = section == 2 ? 5 : 0;
    for (int k = 0; k < 6; k++) {
        const int step = RHYTHM[bar % 2][k];
        const int move = static_cast<int>((walk.next() + 1.0f) * 2.5f) - 2;
        degree = degree + move < 0 ? 1 : degree + move >= DEGREES ? DEGREES - 2 : degree + move;
        if (bar % 8 == 7 && k == 5) degree = 5;
        const int length = k == 5 ? STEPSPERBAR - step : RHYTHM[bar % 2][k + 1] - step;
        const float frequency = notefrequency(SCALE[degree] + transpose);
        const float seconds = length * STEPSECONDS;
        Signal lead = oscillator(Shape::square, frequency, frequency, seconds, SONGRATE, 1, 0.006f, 5.5f);
        mixin(lead, oscillator(Shape::triangle, frequency * 2.0f, frequency * 2.0f, seconds, SONGRATE), 0.5f, 0.0f,
              SONGRATE);
        lowpass(lead, 3500.0f, 1800.0f, SONGRATE);
        envelope(lead, 0.01f, seconds * 3.0f, SONGRATE);
        place(song, lead, 0.16f, (bar * STEPSPERBAR + step) * STEPSECONDS, 0.25f);
    }
}

}  // namespace

std::vector<float> rendersong() {
    Track song;
    NoiseSource walk{12345};
    int degree = 5;
    for (int bar = 0; bar < BARS; bar++) {
        const int section = bar / 8;  // 0 intro, 1 theme, 2 bridge, 3 theme
        if (section == 1 || section == 3) {
            // Both statements of the theme walk the same way.
            if (bar % 8 == 0) {
                walk = NoiseSource{12345};
                degree = 5;
            }
        }
        drums(song, bar, section);
        bass(song, bar);
        chords(song, bar);
        if (section != 0) melody(song, bar, section, walk, degree);
    }
    const auto frames = static_cast<size_t>(BARS * STEPSPERBAR * STEPSECONDS * SONGRATE);
    std::vector<float> out(frames * SONGCHANNELS);
    for (size_t i = 0; i < song.left.size(); i++) {
        out[(i % frames) * 2] += song.left[i];
        out[(i % frames) * 2 + 1] += song.right[i];
    }
    float peak = 0.0f;
    for (float value : out) peak = std::max(peak, std::fabs(value));
    if (peak > 0.0f)
        for (float& value : out) value *= 0.85f / peak;
    return out;
}

std::vector<uint8_t> makesongfile() {
    const std::vector<float> samples = rendersong();
    return encodeoggvorbis(samples.data(), static_cast<int64_t>(samples.size() / SONGCHANNELS), SONGCHANNELS,
                           SONGRATE, QUALITY, SONGSERIAL);
}
