// Reading and writing the wave bank's header and wave records.
#include "sound/waveformat.h"

#include <cstring>

#include "world/byteformat.h"

// Translates the wave bank between bytes and structs. The bank is a header of version and count,
// then one 32-byte record per wave, then the sample data in record order with no padding between
// waves. The readers only decode, checkwavebankheader and clipwaveloop judge the values, and
// encodewavebank writes the same layout.
WaveBankHeader readwavebankheader(const uint8_t* bytes) { return {readle32(bytes), readle32(bytes + 4)}; }

WaveBankProblem checkwavebankheader(const WaveBankHeader& header) {
    if (header.version != WAVEBANKVERSION) return WaveBankProblem::version;
    if (header.count < 0 || header.count > WAVELIMIT) return WaveBankProblem::count;
    return WaveBankProblem::none;
}

WaveRecord readwaverecord(const uint8_t* bytes) {
    WaveRecord record;
    std::memcpy(record.name, bytes, WAVENAMELENGTH);
    record.length = readle32(bytes + 16);
    record.loopstart = readle32(bytes + 20);
    record.looplength = readle32(bytes + 24);
    return record;
}

bool clipwaveloop(int32_t length, int32_t* loopstart, int32_t* looplength) {
    // A zero length means no loop, so its start is not checked.
    if (*looplength == 0) return true;
    const int32_t start = *loopstart, span = *looplength;
    if (start < 0 || start >= length || span < 0) {
        *loopstart = 0;
        *looplength = 0;
        return false;
    }
    // Compared by subtraction because start + span could overflow. With length 1000, start 900 and
    // span 200, the span becomes 100.
    if (span > length - start) {
        *looplength = length - start;
        return false;
    }
    return true;
}

std::vector<uint8_t> encodewavebank(std::span<const WaveImage> waves) {
    std::vector<uint8_t> out;
    appendle32(out, WAVEBANKVERSION);
    appendle32(out, static_cast<int32_t>(waves.size()));
    for (const WaveImage& wave : waves) {
        char name[WAVENAMELENGTH] = {};
        // A name of 16 characters fills the field with no NUL after it; a longer one is cut.
        for (int i = 0; i < WAVENAMELENGTH && wave.name[i] != 0; i++) name[i] = wave.name[i];
        out.insert(out.end(), name, name + WAVENAMELENGTH);
        appendle32(out, static_cast<int32_t>(wave.samples.size()));
        appendle32(out, wave.loopstart);
        appendle32(out, wave.looplength);
        // Fills the record to 32 bytes; readwaverecord does not read it.
        appendle32(out, 0);
    }
    for (const WaveImage& wave : waves) out.insert(out.end(), wave.samples.begin(), wave.samples.end());
    return out;
}
