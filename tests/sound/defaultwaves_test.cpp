// The generated wave bank holds every wave the game's code names, each audible, within the file,
// and the generated music is a Vorbis stream of at least a minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sound/musicstream.h"
#include "sound/waveformat.h"
#include "tests/support/xdisplay.h"

#ifdef TORVEX_DATA_DIR

namespace {

// Collects the wave names from the string literals in the game's sources. A name put together at
// run time, or written with another ending than lower-case .wav, is not seen.
std::set<std::string> wavesnamedingame() {
    std::set<std::string> names;
    const std::regex literal("\"([A-Za-z0-9_]+\\.wav)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TORVEX_SOURCE_DIR) + "/game")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        // The text needs a name of its own: the regex iterators point into it for the whole loop.
        const std::string text = readwholefile(entry.path().string());
        for (auto match = std::sregex_iterator(text.begin(), text.end(), literal); match != std::sregex_iterator(); ++match)
            names.insert((*match)[1]);
    }
    return names;
}

TEST(DefaultWaves, TheBankHoldsEveryWaveTheGameNames) {
    const std::string bank = readwholefile(std::string(TORVEX_DATA_DIR) + "/WAVES.ZRQ");
    ASSERT_GE(bank.size(), static_cast<size_t>(WAVEBANKHEADERBYTES));
    const auto* bytes = reinterpret_cast<const uint8_t*>(bank.data());
    const WaveBankHeader header = readwavebankheader(bytes);
    ASSERT_EQ(checkwavebankheader(header), WaveBankProblem::none);
    std::set<std::string> inbank;
    // Starts at the first sample, behind the header and all records, and moves on by each record's
    // length, since the samples lie in record order with no gaps.
    size_t end = WAVEBANKHEADERBYTES + static_cast<size_t>(header.count) * WAVERECORDBYTES;
    for (int i = 0; i < header.count; i++) {
        const WaveRecord record = readwaverecord(bytes + WAVEBANKHEADERBYTES + i * WAVERECORDBYTES);
        // A name can fill its whole field with no terminator, so its length is limited to the
        // field.
        const std::string name(record.name, strnlen(record.name, WAVENAMELENGTH));
        // At least a tenth of a second that is not silence.
        EXPECT_GE(record.length, WAVEBASERATE / 10) << name;
        EXPECT_EQ(record.looplength, 0) << name;
        // Samples are unsigned bytes with silence at 128, so the distance from 128 is the
        // loudness; above 64 means more than half of the full swing.
        int loudest = 0;
        for (int k = 0; k < record.length && end + k < bank.size(); k++)
            loudest = std::max(loudest, std::abs(static_cast<int>(bytes[end + k]) - 128));
        EXPECT_GT(loudest, 64) << name;
        end += static_cast<size_t>(record.length);
        inbank.insert(name);
    }
    // The lengths must add up to the file size exactly, with nothing missing and nothing left
    // over.
    EXPECT_EQ(end, bank.size());
    const std::set<std::string> named = wavesnamedingame();
    // Without a minimum, a scan that found no names would let the loop below pass with nothing
    // checked.
    EXPECT_GE(named.size(), 20u);
    for (const std::string& name : named) EXPECT_TRUE(inbank.count(name)) << name << " is played but not in the bank";
}

TEST(DefaultWaves, TheMusicIsAVorbisStreamOfAtLeastAMinute) {
    ASSERT_TRUE(openmusicstream((std::string(TORVEX_DATA_DIR) + "/neatsong.ogg").c_str()));
    EXPECT_EQ(musicstreamrate, 22050);
    closemusicstream();
    // The length from the last page's granule position: the Ogg page header holds it at byte 6.
    const std::string song = readwholefile(std::string(TORVEX_DATA_DIR) + "/neatsong.ogg");
    // Every Ogg page starts with these four letters, so their last occurrence is the last page.
    const size_t last = song.rfind("OggS");
    ASSERT_NE(last, std::string::npos);
    int64_t granule = 0;
    // The eight bytes are little-endian, so they are taken from the highest down. The cast keeps a
    // negative char from setting all the bits above it.
    for (int i = 7; i >= 0; i--) granule = granule << 8 | static_cast<uint8_t>(song[last + 6 + i]);
    // For Vorbis this position counts samples per channel, so a minute at 22050 Hz is 1323000.
    EXPECT_GE(granule, 60 * 22050);
}

}  // namespace

#endif
