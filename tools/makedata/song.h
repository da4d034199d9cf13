// "neatsong.ogg": the game's music, composed and rendered by code, then Vorbis-encoded.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t SONGRATE = 22050;  // Hz
constexpr int SONGCHANNELS = 2;

// The whole piece as interleaved stereo floats: drums, a bass line, chords and a melody over
// 32 bars, made so that its end runs on into its start when it loops.
std::vector<float> rendersong();

// The encoded file; the same bytes on every run.
std::vector<uint8_t> makesongfile();
