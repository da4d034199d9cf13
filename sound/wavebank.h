// The wave table: the effects of the wave bank "WAVES.ZRQ", by name, each with its sample.
#pragma once

#include <cstdint>

#include "sound/waveformat.h"

struct WaveRec {
    char name[WAVENAMELENGTH];  // NUL-padded; all NUL for an empty entry
    int sample;                 // the uploaded sample, or -1
};
extern WaveRec wavetable[WAVELIMIT];
extern int32_t wavecount;  // entries the bank held

// Reads the bank through the resource files: a missing bank gives no waves; a wrong version or
// count, or a bank cut short in its records, loads nothing; sample data cut short, or loop
// points outside their sample, are clipped. Each problem is reported on the console, and
// "Loaded %d waves" at the end. Samples are made only while the sound library runs.
void loadwavebank(const char* name);

// Empties the table (the samples themselves go with the library).
void clearwavetable();
