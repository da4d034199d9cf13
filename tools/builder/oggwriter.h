// Ogg Vorbis output for generated music and for the music tests and seeds, through libvorbisenc.
#pragma once

#include <cstdint>

#include "tools/builder/bytewriter.h"

// Encodes `frames` frames of interleaved float samples (-1..1) of `channels` channels at `rate`
// Hz, with variable bit rate `quality` (-0.1..1). The stream's serial number is fixed, so the
// same samples give the same bytes. Empty on an encoder failure.
ByteBuffer encodeoggvorbis(const float* samples, int64_t frames, int channels, int32_t rate, float quality,
                           int serial);
