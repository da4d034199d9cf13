// Writes the seed corpus of the music fuzzer: short Ogg Vorbis streams made by the encoder,
// whole, cut short and with damaged pages.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seeds/musicstreamfinding.h"
#include "fuzz/support/seedfile.h"
#include "tools/builder/oggwriter.h"

namespace {

// Encodes short generated tones as Ogg Vorbis and derives broken streams from them by cutting,
// altering or joining the encoded bytes. One further stream is kept as hexadecimal text and turned
// back into bytes here. Whole and damaged streams alike go out through the same small wrapper,
// which passes vectors on as string views.
void write(const std::string& directory, const char* name, const std::vector<uint8_t>& bytes) {
    writeseed(directory, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Reads two digits at a time and ignores a leftover single digit. A pair that does not start with
// a hexadecimal digit makes std::stoi throw.
std::vector<uint8_t> frombytes(const char* hex) {
    std::vector<uint8_t> bytes;
    for (; hex[0] != '\0' && hex[1] != '\0'; hex += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex, 2), nullptr, 16)));
    return bytes;
}

// Samples are interleaved, and channel c sounds at (c + 1) times the given frequency: with 300 Hz
// in stereo, the channels carry 300 and 600 Hz.
std::vector<float> tone(int frames, int channels, float hertz, int rate) {
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            samples[static_cast<size_t>(i) * channels + c] = 0.4f * std::sin(6.2831853f * hertz * (c + 1) * i / rate);
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    const std::vector<float> mono = tone(2000, 1, 440.0f, 8000), stereo = tone(3000, 2, 300.0f, 11025);
    const std::vector<uint8_t> small = encodeoggvorbis(mono.data(), 2000, 1, 8000, 0.0f, 1);
    write(directory, "mono-8000", small);
    write(directory, "stereo-11025", encodeoggvorbis(stereo.data(), 3000, 2, 11025, 0.3f, 2));
    // No samples are passed, so the stream has no audio.
    write(directory, "empty-stream", encodeoggvorbis(nullptr, 0, 1, 8000, 0.0f, 3));
    std::vector<uint8_t> cut = small;
    cut.resize(small.size() * 2 / 3);
    write(directory, "cut-short", cut);
    std::vector<uint8_t> damaged = small;
    // The first 100 bytes stay intact so the start of the stream is still recognisable; after that
    // every 61st byte has two bits flipped, with no page checksum updated.
    for (size_t i = 100; i < damaged.size(); i += 61) damaged[i] ^= 0x21;
    write(directory, "damaged", damaged);
    // Chained links, the middle one cut inside its headers.
    std::vector<uint8_t> chained = small;
    // A different rate and channel count from the streams around it, so the format changes between
    // links.
    const std::vector<uint8_t> second = encodeoggvorbis(stereo.data(), 3000, 2, 11025, 0.3f, 4);
    chained.insert(chained.end(), second.begin(), second.begin() + static_cast<long>(second.size() / 3));
    chained.insert(chained.end(), small.begin(), small.end());
    write(directory, "chained-cut-link", chained);
    write(directory, "loop-seek-finding", frombytes(LOOPSEEKFINDINGHEX));
    return 0;
}
