// The mixer: renders the channels and the music into stereo 16-bit frames. It runs on the audio
// device's thread (or on the caller's, see mixbycaller) and never allocates, locks or waits.
#pragma once

#include <cstdint>

#include "sound/commandqueue.h"

extern int32_t mixrate;  // output frames per second

constexpr int32_t MUSICGAIN = 128;         // of 256: the music sits under the effects
constexpr int EFFECTSHIFT = 9;  // a wave at full volume plays at half level, so two at once do not clip
constexpr int32_t FREQUENCYLIMIT = 1 << 20;  // Hz; higher frequencies play at this one

// The music as the mixer sees it.
extern bool musicmixing;        // consuming the music buffer
extern uint64_t musicstep;      // buffer frames per output frame, 32 fractional bits
extern uint32_t musicfraction;  // between the current buffer frame and the next

// Applies every waiting command, then renders `frames` interleaved stereo frames into `out`
// and reports each channel's state. Effects are mono, the same on both sides.
void mixaudio(int16_t* out, int frames);

// One command, as mixaudio applies it.
void applysoundcommand(const SoundCommand& command);

// Forgets the music position; only while no mixer runs.
void resetmusicmix();
