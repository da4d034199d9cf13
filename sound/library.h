// The sound library the game's sound calls rely on: output start and close, samples played on
// channels with frequency, volume and pause, and the music stream's start and stop. Channels are
// named by handles; every call takes effect in the mixer at its next buffer.
#pragma once

#include <cstdint>

extern bool soundlibrarystarted;  // the device is open and the mixer runs

// Opens the output at `rate` with every channel idle; false when there is no device.
bool soundlibraryinit(int32_t rate);

// Closes the output and frees every sample.
void soundlibraryclose();

// Starts `sample` on the first idle channel, paused at its start with its default frequency
// (11025 Hz) and full volume. Returns the channel's handle, or -1 when no channel is idle.
int32_t channelplay(int sample);

// Stale handles (the sound ended or the channel was reused) are ignored by these.
void channelsetfrequency(int32_t handle, int32_t hertz);
void channelsetvolume(int32_t handle, int32_t volume);  // held to 0..255
void channelsetpaused(int32_t handle, bool paused);
void channelstop(int32_t handle);
bool channelisplaying(int32_t handle);
int32_t channelposition(int32_t handle);  // samples played of the sound, 0 for a stale handle

// The music buffer's frames play at `rate` Hz: from `firstframe` when `restart` (a new stream;
// whatever is buffered before it is dropped), else from where they stopped. Or they stop.
void musicstreamstart(int32_t rate, uint32_t firstframe, bool restart);
void musicstreamhalt();
