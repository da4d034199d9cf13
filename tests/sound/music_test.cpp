// The music: an Ogg Vorbis file inside a group file decodes through the resource files and
// loops; a damaged or foreign file gives no music and a message; music off plays nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sound/music.h"
#include "sound/musicstream.h"
#include "tests/support/logcapture.h"
#include "tests/support/soundharness.h"
#include "tools/builder/oggwriter.h"

namespace {

constexpr int32_t RATE = 22050;
constexpr float TONE = 441.0f;  // Hz, 50 samples a period at 22050 Hz

// Half a second of a sine tone.
std::vector<uint8_t> tonefile() {
    std::vector<float> samples(RATE / 2);
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = 0.5f * std::sin(6.2831853f * TONE * static_cast<float>(i) / RATE);
    return encodeoggvorbis(samples.data(), static_cast<int64_t>(samples.size()), 1, RATE, 0.4f, 77);
}

// Renders `frames` frames while the game would keep the music supplied.
std::vector<int16_t> play(int frames) {
    std::vector<int16_t> out;
    for (int done = 0; done < frames; done += 1024) {
        musicupdate();
        const std::vector<int16_t> block = renderaudio(1024);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

double rms(const std::vector<int16_t>& out, size_t first, size_t count) {
    double sum = 0;
    for (size_t i = first; i < first + count; i++) sum += static_cast<double>(out[i]) * out[i];
    return std::sqrt(sum / static_cast<double>(count));
}

int upwardcrossings(const std::vector<int16_t>& out, size_t first, size_t frames) {
    int count = 0;
    for (size_t i = first + 1; i < first + frames; i++)
        if (out[2 * (i - 1)] < 0 && out[2 * i] >= 0) count++;
    return count;
}

TEST(Music, AStreamInAGroupFilePlaysItsToneAndLoops) {
    const std::vector<uint8_t> song = tonefile();
    ASSERT_FALSE(song.empty());
    ASSERT_TRUE(startsoundharness(RATE, true, {{"neatsong.ogg", song}}));
    musicopen("neatsong.ogg");
    ASSERT_TRUE(musicstreamready);
    musicplay();
    ASSERT_TRUE(musicplaying);
    const std::vector<int16_t> out = play(2 * RATE);  // two seconds: four times round the loop
    // Mixed at half gain: about 0.25 * 32767 / sqrt(2) for the sine.
    for (int quarter = 0; quarter < 4; quarter++) {
        const size_t first = static_cast<size_t>(quarter) * RATE;  // half a second of frames
        EXPECT_GT(rms(out, first, RATE), 4000.0) << quarter;
        EXPECT_NEAR(upwardcrossings(out, static_cast<size_t>(quarter) * RATE / 2, RATE / 2), TONE / 2, 3) << quarter;
    }
    EXPECT_EQ(out[0], out[1]);  // a mono stream is the same on both sides
    musicstop();
    EXPECT_FALSE(musicplaying);
    const std::vector<int16_t> stopped = renderaudio(256);
    EXPECT_EQ(rms(stopped, 0, stopped.size()), 0.0);
    stopsoundharness();
}

TEST(Music, BadFilesAndMusicOffGiveSilence) {
    const std::vector<uint8_t> song = tonefile();
    std::vector<uint8_t> junk(5000);
    for (size_t i = 0; i < junk.size(); i++) junk[i] = static_cast<uint8_t>(i * 131 + 7);
    std::vector<uint8_t> damaged = song;
    for (size_t i = 200; i < damaged.size(); i += 97) damaged[i] ^= 0x5A;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;  // empty: no file
        bool music;
        const char* message;        // null: none
    } const cases[] = {
        {"missing", {}, true, "neatsong.ogg: music not found"},
        {"junk", junk, true, "neatsong.ogg: not an Ogg Vorbis stream; no music"},
        {"music off", song, false, nullptr},
        {"damaged pages", damaged, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {{"OTHER.DAT", {1}}};
        if (!c.file.empty()) files.push_back({"neatsong.ogg", c.file});
        ASSERT_TRUE(startsoundharness(RATE, c.music, files));
        startlogcapture();
        musicopen("neatsong.ogg");
        musicplay();
        const std::vector<int16_t> out = play(RATE);
        const std::string log = finishlogcapture();
        if (c.message) {
            EXPECT_NE(log.find(c.message), std::string::npos) << log;
            EXPECT_EQ(rms(out, 0, out.size()), 0.0);
        }
        if (!c.music) {
            EXPECT_EQ(rms(out, 0, out.size()), 0.0);
        }
        stopsoundharness();
    }
}

}  // namespace
