// The sound effects' recipes. No effect loops: the game starts every sound once and never stops
// one, so a looped wave would hold its channel until another sound took it.
#include "tools/makedata/soundeffects.h"

#include "tools/makedata/wavesynth.h"

namespace {

constexpr int RATE = WAVEBASERATE;
constexpr float PEAK = 0.92f;

GeneratedWave finish(const char* name, Signal signal) {
    normalise(signal, PEAK);
    return {name, 0, 0, tobytes(signal)};
}

Signal shaped(Signal signal, float attack, float decay) {
    envelope(signal, attack, decay, RATE);
    return signal;
}

// A pickup: a quick rising arpeggio of soft square tones.
Signal getstuff() {
    Signal out;
    const float notes[] = {880.0f, 1108.7f, 1318.5f};
    for (int i = 0; i < 3; i++) {
        Signal note = oscillator(Shape::square, notes[i], notes[i], 0.12f, RATE);
        lowpass(note, 3000.0f, 3000.0f, RATE);
        mixin(out, shaped(note, 0.003f, 0.12f), 0.8f, 0.05f * i, RATE);
    }
    return out;
}

// The player dies: a falling growl with breath noise.
Signal death() {
    Signal out = shaped(oscillator(Shape::saw, 320.0f, 55.0f, 1.3f, RATE, 1, 0.04f, 7.0f), 0.02f, 1.3f);
    lowpass(out, 2400.0f, 500.0f, RATE);
    Signal breath = shaped(oscillator(Shape::noise, 4000.0f, 1500.0f, 1.0f, RATE, 11), 0.05f, 0.9f);
    lowpass(breath, 1800.0f, 600.0f, RATE);
    mixin(out, breath, 0.35f, 0.0f, RATE);
    return out;
}

// A creature's zip gun: a buzzing downward zap.
Signal zipguns() {
    Signal out = shaped(oscillator(Shape::square, 1800.0f, 300.0f, 0.3f, RATE, 1, 0.2f, 60.0f), 0.002f, 0.3f);
    mixin(out, shaped(oscillator(Shape::noise, 6000.0f, 2000.0f, 0.12f, RATE, 5), 0.001f, 0.1f), 0.4f, 0.0f, RATE);
    return out;
}

// Wading through slime: a few low bubbles.
Signal slime() {
    Signal out;
    const float starts[] = {0.0f, 0.12f, 0.22f, 0.36f};
    const float pitches[] = {180.0f, 240.0f, 150.0f, 210.0f};
    for (int i = 0; i < 4; i++) {
        Signal bubble = oscillator(Shape::sine, pitches[i], pitches[i] * 2.2f, 0.14f, RATE);
        mixin(out, shaped(bubble, 0.01f, 0.13f), 0.7f, starts[i], RATE);
    }
    Signal ooze = shaped(oscillator(Shape::noise, 900.0f, 600.0f, 0.5f, RATE, 21), 0.08f, 0.5f);
    lowpass(ooze, 500.0f, 300.0f, RATE);
    mixin(out, ooze, 0.5f, 0.0f, RATE);
    return out;
}

// Drinking from the fountain: gurgling filtered noise.
Signal water() {
    Signal out = oscillator(Shape::noise, 5000.0f, 5000.0f, 0.45f, RATE, 31);
    lowpass(out, 1600.0f, 700.0f, RATE);
    tremolo(out, 14.0f, 0.8f, RATE);
    envelope(out, 0.03f, 0.45f, RATE);
    mixin(out, shaped(oscillator(Shape::sine, 400.0f, 700.0f, 0.2f, RATE), 0.01f, 0.2f), 0.4f, 0.05f, RATE);
    return out;
}

// A switch: a metallic click.
Signal switchclick() {
    Signal out = shaped(oscillator(Shape::noise, 9000.0f, 9000.0f, 0.05f, RATE, 41), 0.0005f, 0.03f);
    highpass(out, 1500.0f, RATE);
    mixin(out, shaped(oscillator(Shape::sine, 2100.0f, 1900.0f, 0.12f, RATE), 0.001f, 0.1f), 0.5f, 0.01f, RATE);
    return out;
}

// The player takes a knock: a short grunt.
Signal ouch() {
    Signal out = shaped(oscillator(Shape::saw, 230.0f, 150.0f, 0.3f, RATE, 1, 0.03f, 25.0f), 0.01f, 0.28f);
    lowpass(out, 1400.0f, 700.0f, RATE);
    return out;
}

// Doors and lifts: a motor rumble with a grinding edge that lasts about as long as a door moves,
// with a clunk at the start.
Signal updowndr() {
    Signal out = oscillator(Shape::noise, 700.0f, 700.0f, 1.3f, RATE, 51);
    lowpass(out, 400.0f, 300.0f, RATE);
    mixin(out, oscillator(Shape::saw, 62.0f, 58.0f, 1.3f, RATE), 0.35f, 0.0f, RATE);
    mixin(out, oscillator(Shape::square, 124.0f, 116.0f, 1.3f, RATE), 0.08f, 0.0f, RATE);
    tremolo(out, 9.0f, 0.3f, RATE);
    envelope(out, 0.08f, 12.0f, RATE);
    fadeout(out, 0.35f, RATE);
    mixin(out, shaped(oscillator(Shape::sine, 90.0f, 50.0f, 0.2f, RATE), 0.002f, 0.18f), 0.8f, 0.0f, RATE);
    return out;
}

// A swinging door opens: a rising creak.
Signal opendoor() {
    Signal out = oscillator(Shape::saw, 380.0f, 620.0f, 0.9f, RATE, 1, 0.12f, 31.0f);
    tremolo(out, 23.0f, 0.7f, RATE);
    lowpass(out, 2500.0f, 1800.0f, RATE);
    envelope(out, 0.05f, 4.0f, RATE);
    fadeout(out, 0.3f, RATE);
    return out;
}

// A swinging door shuts: a low thud with a rattle.
Signal closdoor() {
    Signal out = shaped(oscillator(Shape::sine, 110.0f, 55.0f, 0.5f, RATE), 0.002f, 0.45f);
    Signal rattle = shaped(oscillator(Shape::noise, 3000.0f, 1000.0f, 0.25f, RATE, 61), 0.001f, 0.2f);
    lowpass(rattle, 2000.0f, 800.0f, RATE);
    mixin(out, rattle, 0.6f, 0.0f, RATE);
    return out;
}

// A warp: a shimmering upward sweep.
Signal warp() {
    Signal out = shaped(oscillator(Shape::sine, 200.0f, 2400.0f, 0.8f, RATE, 1, 0.08f, 12.0f), 0.05f, 0.9f);
    mixin(out, shaped(oscillator(Shape::triangle, 300.0f, 3600.0f, 0.8f, RATE, 1, 0.1f, 17.0f), 0.05f, 0.9f), 0.5f,
          0.0f, RATE);
    return out;
}

// A monster fires: a bright falling laser.
Signal monshoot() {
    Signal out = shaped(oscillator(Shape::square, 2200.0f, 280.0f, 0.3f, RATE), 0.002f, 0.3f);
    lowpass(out, 4000.0f, 1200.0f, RATE);
    return out;
}

// A monster wakes: a beating two-tone growl.
Signal iseeyou() {
    Signal out = oscillator(Shape::saw, 150.0f, 190.0f, 0.6f, RATE);
    mixin(out, oscillator(Shape::saw, 156.0f, 196.0f, 0.6f, RATE), 0.8f, 0.0f, RATE);
    lowpass(out, 900.0f, 1600.0f, RATE);
    tremolo(out, 11.0f, 0.5f, RATE);
    envelope(out, 0.05f, 0.7f, RATE);
    return out;
}

// A monster dies: a falling wail into noise.
Signal mondie() {
    Signal out = shaped(oscillator(Shape::saw, 700.0f, 90.0f, 1.0f, RATE, 1, 0.06f, 9.0f), 0.01f, 1.0f);
    lowpass(out, 3000.0f, 600.0f, RATE);
    Signal crash = shaped(oscillator(Shape::noise, 5000.0f, 800.0f, 0.7f, RATE, 71), 0.01f, 0.6f);
    mixin(out, crash, 0.4f, 0.15f, RATE);
    return out;
}

// A monster is hit: a short yelp.
Signal hurt() {
    Signal out = shaped(oscillator(Shape::saw, 640.0f, 320.0f, 0.28f, RATE, 1, 0.05f, 30.0f), 0.005f, 0.26f);
    lowpass(out, 2600.0f, 1200.0f, RATE);
    return out;
}

// A shot hits water: a hissing splash.
Signal splash() {
    Signal out = shaped(oscillator(Shape::noise, 8000.0f, 3000.0f, 0.5f, RATE, 81), 0.005f, 0.45f);
    highpass(out, 600.0f, RATE);
    mixin(out, shaped(oscillator(Shape::sine, 300.0f, 900.0f, 0.12f, RATE), 0.002f, 0.1f), 0.4f, 0.0f, RATE);
    return out;
}

// The gun: a sharp crack over a low thump.
Signal shoot() {
    Signal out = shaped(oscillator(Shape::noise, 11025.0f, 11025.0f, 0.35f, RATE, 91), 0.0005f, 0.22f);
    lowpass(out, 5000.0f, 900.0f, RATE);
    mixin(out, shaped(oscillator(Shape::sine, 140.0f, 50.0f, 0.25f, RATE), 0.001f, 0.22f), 0.7f, 0.0f, RATE);
    return out;
}

// The small projectile: a quick "pew".
Signal shoot2() {
    Signal out = shaped(oscillator(Shape::square, 1500.0f, 220.0f, 0.25f, RATE), 0.001f, 0.25f);
    lowpass(out, 3500.0f, 1500.0f, RATE);
    return out;
}

// The grenade and the large projectile: a hollow launcher thunk.
Signal shoot3() {
    Signal out = shaped(oscillator(Shape::sine, 180.0f, 70.0f, 0.4f, RATE), 0.001f, 0.35f);
    Signal puff = shaped(oscillator(Shape::noise, 3000.0f, 800.0f, 0.3f, RATE, 101), 0.002f, 0.25f);
    lowpass(puff, 1500.0f, 500.0f, RATE);
    mixin(out, puff, 0.7f, 0.0f, RATE);
    return out;
}

// The seeker: a rising whoosh.
Signal shoot4() {
    Signal out = oscillator(Shape::noise, 9000.0f, 9000.0f, 0.55f, RATE, 111);
    lowpass(out, 300.0f, 4000.0f, RATE);
    envelope(out, 0.2f, 0.6f, RATE);
    mixin(out, shaped(oscillator(Shape::triangle, 300.0f, 1200.0f, 0.5f, RATE), 0.1f, 0.5f), 0.3f, 0.0f, RATE);
    return out;
}

// Out of ammunition: a dull falling two-note.
Signal doh() {
    Signal out = shaped(oscillator(Shape::triangle, 330.0f, 330.0f, 0.2f, RATE), 0.005f, 0.2f);
    mixin(out, shaped(oscillator(Shape::triangle, 247.0f, 240.0f, 0.25f, RATE), 0.005f, 0.25f), 1.0f, 0.17f, RATE);
    return out;
}

// A wall changes its picture: a friendly bell.
Signal hello() {
    Signal out = shaped(oscillator(Shape::sine, 988.0f, 988.0f, 0.6f, RATE), 0.002f, 0.6f);
    mixin(out, shaped(oscillator(Shape::sine, 2470.0f, 2470.0f, 0.4f, RATE), 0.002f, 0.3f), 0.35f, 0.0f, RATE);
    return out;
}

// A shot hits something hard: a ricochet ping.
Signal bullseye() {
    Signal out = shaped(oscillator(Shape::sine, 3200.0f, 1900.0f, 0.4f, RATE), 0.001f, 0.35f);
    mixin(out, shaped(oscillator(Shape::noise, 8000.0f, 8000.0f, 0.04f, RATE, 121), 0.0005f, 0.03f), 0.5f, 0.0f,
          RATE);
    return out;
}

// A target hit: a short rising fanfare.
Signal niceshot() {
    Signal out;
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    for (int i = 0; i < 4; i++)
        mixin(out, shaped(oscillator(Shape::triangle, notes[i], notes[i], 0.2f, RATE), 0.005f, 0.2f), 0.8f, 0.08f * i,
              RATE);
    return out;
}

// An explosion: a long roar of low noise.
Signal blowup() {
    Signal out = shaped(oscillator(Shape::noise, 6000.0f, 6000.0f, 1.3f, RATE, 131), 0.005f, 1.2f);
    lowpass(out, 2500.0f, 150.0f, RATE);
    mixin(out, shaped(oscillator(Shape::sine, 70.0f, 35.0f, 0.8f, RATE), 0.002f, 0.7f), 0.6f, 0.0f, RATE);
    return out;
}

// A bounce: a springy boing.
Signal bouncy() {
    Signal out = shaped(oscillator(Shape::sine, 260.0f, 520.0f, 0.35f, RATE, 1, 0.15f, 18.0f), 0.002f, 0.33f);
    return out;
}

}  // namespace

std::vector<GeneratedWave> makesoundeffects() {
    return {
        finish("getstuff.wav", getstuff()), finish("death.wav", death()),     finish("zipguns.wav", zipguns()),
        finish("slime.wav", slime()),       finish("water.wav", water()),     finish("switch.wav", switchclick()),
        finish("ouch.wav", ouch()),         finish("updowndr.wav", updowndr()), finish("opendoor.wav", opendoor()),
        finish("closdoor.wav", closdoor()), finish("warp.wav", warp()),       finish("monshoot.wav", monshoot()),
        finish("iseeyou.wav", iseeyou()),   finish("mondie.wav", mondie()),   finish("hurt.wav", hurt()),
        finish("splash.wav", splash()),     finish("shoot.wav", shoot()),     finish("shoot2.wav", shoot2()),
        finish("shoot3.wav", shoot3()),     finish("shoot4.wav", shoot4()),   finish("doh.wav", doh()),
        finish("hello.wav", hello()),       finish("bullseye.wav", bullseye()), finish("niceshot.wav", niceshot()),
        finish("blowup.wav", blowup()),     finish("bouncy.wav", bouncy()),
    };
}

std::vector<WaveImage> waveimages(const std::vector<GeneratedWave>& waves) {
    std::vector<WaveImage> images;
    for (const GeneratedWave& wave : waves) images.push_back({wave.name.c_str(), wave.loopstart, wave.looplength, wave.samples});
    return images;
}
