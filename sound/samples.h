// The uploaded samples: 8-bit unsigned mono data with an optional loop, owned by the game thread
// and only read by the mixer, which never outlives them.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SAMPLELIMIT = 256;  // samples allocated at once

struct SampleRec {
    std::vector<uint8_t> data;  // allocated once by samplealloc; its size never changes after
    int32_t loopstart;          // in samples
    int32_t loopend;            // one past the loop's last sample; 0 = not looped
    bool used;
};
extern SampleRec samples[SAMPLELIMIT];  // by sample number

// A new silent sample of `length` bytes (at least 1), looped over the whole sample until loop
// points are set when `looped`. Returns its number, or -1 (bad length or no free entry).
int samplealloc(int32_t length, bool looped);

// Copies the sample's length in bytes from `data`; false for an unused sample.
bool sampleupload(int sample, const uint8_t* data);

// Loops the sample from `start` up to (not including) `end`; false, changing nothing, unless
// 0 <= start < end <= length.
bool samplesetlooppoints(int sample, int32_t start, int32_t end);

// Frees every sample; only while no mixer runs.
void freesamples();
