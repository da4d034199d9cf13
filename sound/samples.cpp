// Allocating, filling and looping the samples the channels play.
#include "sound/samples.h"

#include <cstring>

// Keeps a fixed table of sample records whose index is the sample number. samplealloc claims a
// free entry and sets its size, sampleupload and samplesetlooppoints then fill and loop that
// entry, and freesamples releases the whole table at once.
SampleRec samples[SAMPLELIMIT];

int samplealloc(int32_t length, bool looped) {
    if (length <= 0) return -1;
    for (int i = 0; i < SAMPLELIMIT; i++) {
        SampleRec& sample = samples[i];
        if (sample.used) continue;
        // 128 is the midpoint of unsigned 8-bit sound, so the sample is silent until its upload.
        sample.data.assign(static_cast<size_t>(length), 128);
        sample.loopstart = 0;
        sample.loopend = looped ? length : 0;
        sample.used = true;
        return i;
    }
    return -1;
}

bool sampleupload(int sample, const uint8_t* data) {
    if (sample < 0 || sample >= SAMPLELIMIT || !samples[sample].used) return false;
    std::memcpy(samples[sample].data.data(), data, samples[sample].data.size());
    return true;
}

bool samplesetlooppoints(int sample, int32_t start, int32_t end) {
    if (sample < 0 || sample >= SAMPLELIMIT || !samples[sample].used) return false;
    SampleRec& record = samples[sample];
    if (start < 0 || start >= end || end > static_cast<int32_t>(record.data.size())) return false;
    record.loopstart = start;
    record.loopend = end;
    return true;
}

void freesamples() {
    for (SampleRec& sample : samples) {
        // Assigning a fresh vector gives the memory back, which clear() would keep.
        sample.data = std::vector<uint8_t>();
        sample.loopstart = sample.loopend = 0;
        sample.used = false;
    }
}
