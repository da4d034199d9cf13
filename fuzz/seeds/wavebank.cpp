// Writes the seed corpus of the wave bank fuzzer: small banks, well-formed and damaged.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/seedfile.h"
#include "sound/waveformat.h"
#include "world/byteformat.h"

namespace {

// Encodes three small waves as one bank, then derives the damaged seeds from fresh copies of it,
// by cutting the end or overwriting header fields. Each bad seed thus departs from the good bank
// in one respect.
void write(const std::string& directory, const char* name, const std::vector<uint8_t>& bytes) {
    writeseed(directory, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    std::vector<uint8_t> ramp(300), tone(64);
    for (size_t i = 0; i < ramp.size(); i++) ramp[i] = static_cast<uint8_t>(i);
    // A square wave of period 8, swinging 72 to either side of 128.
    for (size_t i = 0; i < tone.size(); i++) tone[i] = static_cast<uint8_t>(i % 8 < 4 ? 200 : 56);
    const WaveImage waves[] = {{"ramp.wav", 0, 0, ramp}, {"tone.wav", 16, 32, tone}, {"abcdefghijklmnop", 0, 0, tone}};
    const std::vector<uint8_t> bank = encodewavebank(waves);
    write(directory, "three-waves", bank);
    write(directory, "empty", encodewavebank({}));
    std::vector<uint8_t> cut = bank;
    cut.resize(bank.size() - 40);
    write(directory, "data-cut", cut);
    std::vector<uint8_t> loop = bank;
    // Skipping 8 bytes of header and one 32-byte record reaches tone.wav, whose 64 bytes cannot
    // hold a loop given by 60 and 100.
    writele32(loop.data() + 8 + 32 + 20, 60);
    writele32(loop.data() + 8 + 32 + 24, 100);
    write(directory, "loop-outside", loop);
    std::vector<uint8_t> count = bank;
    writele32(count.data() + 4, 257);
    write(directory, "count-257", count);
    std::vector<uint8_t> length = bank;
    writele32(length.data() + 8 + 16, -1);
    write(directory, "negative-length", length);
    return 0;
}
