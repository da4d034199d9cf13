// The wave bank file "WAVES.ZRQ": a header, one 32-byte record per wave, then the sample data of
// every wave in record order (8-bit unsigned mono at 11025 Hz).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

constexpr int32_t WAVEBANKVERSION = 0;
constexpr int WAVELIMIT = 256;          // waves a bank may hold
constexpr int WAVEBANKHEADERBYTES = 8;  // version, wave count
constexpr int WAVERECORDBYTES = 32;     // name, length, loop start, loop length, reserved
constexpr int WAVENAMELENGTH = 16;      // NUL-padded; a name of 16 characters has no NUL
constexpr int32_t WAVEBASERATE = 11025; // Hz the samples are played at with pitch 4096

struct WaveBankHeader {
    int32_t version;
    int32_t count;
};

struct WaveRecord {
    char name[WAVENAMELENGTH];
    int32_t length;      // bytes of sample data
    int32_t loopstart;   // in samples
    int32_t looplength;  // in samples; 0 = not looped
};

// Why a bank header cannot be used.
enum class WaveBankProblem { none, version, count };

WaveBankHeader readwavebankheader(const uint8_t* bytes);
WaveBankProblem checkwavebankheader(const WaveBankHeader& header);
WaveRecord readwaverecord(const uint8_t* bytes);

// Holds the loop of a sample of `length` bytes inside it: a start outside the sample or a loop
// reaching past its end is cut back (a loop with nothing left becomes no loop). True when the
// record's loop was already inside.
bool clipwaveloop(int32_t length, int32_t* loopstart, int32_t* looplength);

// One wave as written into a bank.
struct WaveImage {
    const char* name;  // at most WAVENAMELENGTH characters are kept
    int32_t loopstart;
    int32_t looplength;
    std::span<const uint8_t> samples;
};

// The bytes of a whole bank holding `waves` in order.
std::vector<uint8_t> encodewavebank(std::span<const WaveImage> waves);
