// Loading the wave bank: a good bank loads every wave with its loop; a damaged one is refused or
// clipped with a message, and nothing reads past the file or a sample.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/samples.h"
#include "sound/wavebank.h"
#include "tests/support/logcapture.h"
#include "tests/support/soundharness.h"
#include "world/byteformat.h"

namespace {

struct BankCase {
    const char* what;
    std::vector<uint8_t> bank;  // empty: no bank at all
    int32_t count;              // wavecount after loading
    std::vector<int> lengths;   // sample length of each wave, 0 for no sample
    std::vector<int> loopends;  // loop end of each wave's sample, 0 for none
    const char* message;
};

std::vector<uint8_t> goodbank() {
    static const std::vector<uint8_t> a = levelwave(100, 140), b = levelwave(50, 120), c = levelwave(30, 200);
    const std::vector<WaveImage> waves = {{"first.wav", 0, 0, a}, {"second.wav", 10, 20, b}, {"third.wav", 0, 0, c}};
    return wavebankfile(waves);
}

std::vector<uint8_t> changed(int offset, int32_t value) {
    std::vector<uint8_t> bank = goodbank();
    writele32(bank.data() + offset, value);
    return bank;
}

std::vector<uint8_t> cut(size_t size) {
    std::vector<uint8_t> bank = goodbank();
    bank.resize(size);
    return bank;
}

// Offsets of the fields of wave k's record.
int lengthfield(int k) { return 8 + 32 * k + 16; }
int loopstartfield(int k) { return 8 + 32 * k + 20; }
int looplengthfield(int k) { return 8 + 32 * k + 24; }

TEST(WaveBank, LoadsOrRefusesOrClipsWithAMessage) {
    const int datastart = 8 + 3 * 32;
    const BankCase cases[] = {
        {"good", goodbank(), 3, {100, 50, 30}, {0, 30, 0}, "Loaded 3 waves"},
        {"missing", {}, 0, {0, 0, 0}, {0, 0, 0}, "Loaded 0 waves"},
        {"version 1", changed(0, 1), 0, {0, 0, 0}, {0, 0, 0}, "version 1 is not supported"},
        {"count 257", changed(4, 257), 0, {0, 0, 0}, {0, 0, 0}, "wave count 257 is outside 0..256"},
        {"count -1", changed(4, -1), 0, {0, 0, 0}, {0, 0, 0}, "wave count -1 is outside"},
        {"header cut", cut(5), 0, {0, 0, 0}, {0, 0, 0}, "the header is cut short"},
        {"records cut", cut(8 + 2 * 32 + 5), 0, {0, 0, 0}, {0, 0, 0}, "the wave records are cut short"},
        {"data cut", cut(datastart + 100 + 50 + 12), 3, {100, 50, 12}, {0, 30, 0}, "is cut short at 12 of 30 bytes"},
        {"length past the file", changed(lengthfield(2), 0x7FFFFFFF), 3, {100, 50, 30}, {0, 30, 0},
         "is cut short at 30 of 2147483647"},
        {"loop start outside", changed(loopstartfield(1), 50), 3, {100, 50, 30}, {0, 0, 0}, "loop clipped"},
        {"negative loop start", changed(loopstartfield(1), -4), 3, {100, 50, 30}, {0, 0, 0}, "loop clipped"},
        {"loop too long", changed(looplengthfield(1), 41), 3, {100, 50, 30}, {0, 50, 0}, "loop clipped"},
        // A negative length reads nothing; the next waves take the data where the file stands.
        {"negative length", changed(lengthfield(0), -5), 3, {0, 50, 30}, {0, 30, 0}, "Loaded 3 waves"},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.what);
        startlogcapture();
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        if (!c.bank.empty()) files.push_back({"WAVES.ZRQ", c.bank});
        files.push_back({"OTHER.DAT", {1, 2, 3}});
        ASSERT_TRUE(startsoundharness(22050, false, files));
        const std::string log = finishlogcapture();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_EQ(wavecount, c.count);
        for (int k = 0; k < 3; k++) {
            const int sample = wavetable[k].sample;
            EXPECT_EQ(sample < 0 ? 0 : static_cast<int>(samples[sample].data.size()), c.lengths[k]) << k;
            EXPECT_EQ(sample < 0 ? 0 : samples[sample].loopend, c.loopends[k]) << k;
        }
        if (c.count == 3) {
            EXPECT_STREQ(wavetable[1].name, "second.wav");
        }
        stopsoundharness();
    }
}

TEST(WaveBank, TheDataReadStartsWhereTheRecordsEnd) {
    ASSERT_TRUE(startsoundharness(22050, false, {{"WAVES.ZRQ", goodbank()}}));
    EXPECT_EQ(samples[wavetable[0].sample].data[99], 140);
    EXPECT_EQ(samples[wavetable[1].sample].data[0], 120);
    EXPECT_EQ(samples[wavetable[2].sample].data[29], 200);
    stopsoundharness();
}

}  // namespace
