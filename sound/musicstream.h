// Decoding an Ogg Vorbis file read through the resource files (so music may sit in a group
// file) into the music buffer, looping at its end.
#pragma once

#include <cstdint>

constexpr int32_t MUSICRATEMIN = 1000;    // Hz; streams outside these rates are refused
constexpr int32_t MUSICRATEMAX = 192000;

extern bool musicstreamready;  // a stream is open
extern int32_t musicstreamrate;  // its rate in Hz

// Opens the stream; false, with a message naming the file, when it is missing, not Ogg Vorbis
// or of an unusable rate or channel count.
bool openmusicstream(const char* name);

// Decodes until the music buffer is full or `framelimit` frames were added, rewinding at the
// end. A stream found damaged, or one that yields nothing, is closed with a message.
// Returns the frames added.
int32_t decodemusicstream(int32_t framelimit);

void closemusicstream();
