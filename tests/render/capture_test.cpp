// Screen capture: numbering and refusals, PCX run-length lines, and TGA, PCX and PNG files of
// 8-bit frames read back by Pillow to exactly the frame's pixels and colours.
#include "render/classic/capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/enginecommands.h"
#include "tests/support/capturedpicture.h"
#include "tests/support/logcapture.h"
#include "tests/support/pictureoracle.h"
#include "tests/support/renderharness.h"
#include "world/palette.h"

namespace {

// Runs a test inside a fresh scratch directory, the working directory captures go to.
class Capture : public testing::Test {
protected:
    // Names given to capturescreen are relative, so moving into a fresh directory decides where
    // the files land and keeps earlier runs from taking numbers. The counter and the format are
    // globals; both are reset so that each test here starts at 0000 with format 0, TGA.
    void SetUp() override {
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        directory = makescratchdirectory("capture");
        ASSERT_EQ(chdir(directory.c_str()), 0);
        capturecounter = 0;
        screencaptureformat = 0;
        // A display palette unlike its neighbours in every component.
        for (int i = 0; i < 256; ++i)
            displaypalette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                 static_cast<uint8_t>((i * 7) & 255), 0};
    }
    // Goes back to the directory saved in SetUp and resets both globals, so that tests of other
    // suites in the same process see neither the scratch directory nor a leftover format or
    // number.
    void TearDown() override {
        ASSERT_EQ(chdir(previous), 0);
        screencaptureformat = 0;
        capturecounter = 0;
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }
    char previous[PATH_MAX] = {};
    std::string directory;
};

// A frame with hard edges, runs of every length, colours above 191 and a row gradient.
void paint(RenderHarness& harness) {
    for (int y = 0; y < harness.height; ++y)
        for (int x = 0; x < harness.width; ++x) {
            // Blocks of seven equal pixels, shifted by three colours per row: at x = 14, y = 1 the
            // value is 2 + 3 = 5. A picture read back upside down or off by a row therefore
            // differs.
            uint8_t c = static_cast<uint8_t>((x / 7 + y * 3) & 255);
            // Every fifth row is one colour up to the right edge, far longer than the 63 pixels
            // one PCX run can hold, so the encoder has to split it.
            if (y % 5 == 0) c = 7;
            // The last 19 columns change at each pixel between 200 and 203. Such values need a
            // count byte in PCX even when single, because a bare byte of 192 or more would be read
            // as a count.
            if (x > harness.width - 20) c = static_cast<uint8_t>(200 + (x & 3));
            harness.pixel(x, y) = c;
        }
}

// Follows one counter through all the formats: two captures take 0 and 1, the planted files block
// 2 and 3, and the next four captures take 4 to 7.
TEST_F(Capture, NumbersFilesSkipsExistingOnesAndSaysWhereItSaved) {
    RenderHarness harness(64, 40, 64);
    startlogcapture();
    EXPECT_EQ(capturescreen("captxxxx.tga", 0), 0);
    EXPECT_EQ(capturescreen("captxxxx.tga", 0), 0);
    { std::ofstream("capt0002.tga") << "someone else's"; }
    { std::ofstream("capt0003.tga") << "someone else's"; }
    EXPECT_EQ(capturescreen("captxxxx.tga", 1), 0);
    // The format, not the extension in the given name, picks the ending: the same "captxxxx.tga"
    // now yields a .pcx file.
    screencaptureformat = 1;
    EXPECT_EQ(capturescreen("captxxxx.tga", 0), 0);
    screencaptureformat = 2;
    EXPECT_EQ(capturescreen("captxxxx.tga", 0), 0);
    // A format outside 0 to 2 still makes a capture; here -3 comes out as PCX, the expected
    // capt0007.pcx below.
    screencaptureformat = -3;
    EXPECT_EQ(capturescreen("captxxxx.tga", 0), 0);
    const std::string log = finishlogcapture();
    for (const char* name : {"capt0000.tga", "capt0001.tga", "capt0004.tga", "capt0005.pcx", "capt0006.png", "capt0007.pcx"})
        EXPECT_TRUE(exists(name)) << name;
    // The counter holds the next number to try, so it is 8 after a capture numbered 7, with the
    // skipped 2 and 3 counted in.
    EXPECT_EQ(capturecounter, 8);
    std::ifstream kept("capt0002.tga");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "someone else's") << "an existing file is never overwritten";
    EXPECT_NE(log.find("Saved screenshot to capt0000.tga\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Saved screenshot to capt0006.png\n"), std::string::npos) << log;

    // A fresh counter starts at 0 in each format's own names.
    capturecounter = 0;
    screencaptureformat = 1;
    EXPECT_EQ(capturescreen("shotxxxx.tga", 0), 0);
    EXPECT_TRUE(exists("shot0000.pcx"));
}

// Each refusal must return -1 and leave the directory as it was; the listing at the end checks
// this for all of them together.
TEST_F(Capture, RefusesWithoutLeavingAFile) {
    RenderHarness harness(16, 16, 16);
    EXPECT_EQ(capturescreen("nodot", 0), -1);
    EXPECT_EQ(capturescreen("abc.tga", 0), -1) << "fewer than four characters before the dot";
    // With the numbers used up the call fails at once and the counter stays at the limit instead
    // of growing past it.
    capturecounter = CAPTURENUMBERLIMIT;
    EXPECT_EQ(capturescreen("captxxxx.tga", 0), -1);
    EXPECT_EQ(capturecounter, CAPTURENUMBERLIMIT);
    // 9999 is the last number that fits the four digits. Its file exists, so the search finds no
    // later name to move on to.
    capturecounter = 9999;
    { std::ofstream("capt9999.tga") << "taken"; }
    EXPECT_EQ(capturescreen("captxxxx.tga", 0), -1) << "the last number is taken";
    // The counter is set back so that the next refusal can only come from the directory that does
    // not exist.
    capturecounter = 0;
    EXPECT_EQ(capturescreen("missing/captxxxx.tga", 0), -1);
    EXPECT_EQ(capturecounter, 0) << "a file that cannot be made does not use up its number";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(".")) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"capt9999.tga"});
}

// A run is written as 0xC0 plus its length, at most 63, followed by the value. A single value
// below 192 is written bare, and a line of odd encoded length gets a closing 0.
TEST_F(Capture, PcxLinesRunLengthEncode) {
    struct Case {
        std::vector<uint8_t> line;
        std::vector<uint8_t> encoded;
        const char* what;
    };
    // In the first case 0xFF is 0xC0 + 63 and 0xE5 is 0xC0 + 37, together 100. In the second, 191
    // stays bare while 192 needs the count byte 0xC1; the six bytes so far are even only before
    // the 191 is counted, so a 0 is added to the seventh.
    const Case cases[] = {
        {std::vector<uint8_t>(100, 7), {0xFF, 7, 0xE5, 7}, "100 equal bytes: 63 then 37"},
        {{1, 2, 2, 191, 192}, {1, 0xC2, 2, 191, 0xC1, 192, 0}, "single values below 192 bare, odd count padded"},
        {std::vector<uint8_t>(63, 255), {0xFF, 255, 0}, "a run of exactly 63"},
        {std::vector<uint8_t>(64, 3), {0xFF, 3, 3}, "63, then one more"},
    };
    for (const Case& c : cases) {
        // The worst line has a count byte for each pixel, twice its length; the extra byte leaves
        // room for the padding.
        std::vector<uint8_t> out(c.line.size() * 2 + 1);
        const int32_t length = encodepcxline(c.line.data(), static_cast<int32_t>(c.line.size()), 1, out.data());
        out.resize(static_cast<size_t>(length));
        EXPECT_EQ(out, c.encoded) << c.what;
    }
    // Every third byte, as the planes of a true-colour line are taken.
    const uint8_t rgb[9] = {5, 0, 0, 5, 0, 0, 9, 0, 0};
    uint8_t out[8];
    // With a step of 3 the encoder sees 5, 5, 9: a run of two, a bare 9 and the padding 0, four
    // bytes in all.
    ASSERT_EQ(encodepcxline(rgb, 3, 3, out), 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0xC2, 5, 9, 0}));
}

TEST_F(Capture, EveryFormatReadsBackAsTheFrame) {
    if (!pictureoracleinstalled()) GTEST_SKIP() << "needs /usr/bin/python3 with Pillow (scripts/setup.sh)";
    struct Size {
        int width, height, pitch;
    };
    // An odd width pads PCX lines; a pitch wider than the screen must not leak into the picture.
    for (const Size size : {Size{320, 200, 320}, Size{321, 201, 336}}) {
        RenderHarness harness(size.width, size.height, size.pitch);
        paint(harness);
        // The counter runs on over both sizes, so the second size takes numbers 3 to 5 and
        // capt0005.png, whose size is checked at the end, is the 321 x 201 frame.
        for (int format : {0, 1, 2}) {
            CapturedPicture captured;
            ASSERT_NO_FATAL_FAILURE(captureandread(format, directory, captured));
            const std::string& name = captured.name;
            const OraclePicture& picture = captured.picture;
            ASSERT_TRUE(picture.read) << name << ": " << picture.error;
            // "P" is Pillow's name for a palette picture: the file must keep 8-bit indices and not
            // be widened to RGB.
            EXPECT_EQ(picture.mode, "P") << name;
            // The sizes are asserted, not just expected, because the loops below index the
            // picture's data by them.
            ASSERT_EQ(picture.width, size.width) << name;
            ASSERT_EQ(picture.height, size.height) << name;
            int wrongindex = 0, wrongcolour = 0;
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    // The picture read back is packed without padding, so its rows step by the
                    // width, while harness.pixel steps by the pitch.
                    const size_t at = static_cast<size_t>(y) * size.width + x;
                    const uint8_t c = harness.pixel(x, y);
                    wrongindex += picture.indices.size() > at && picture.indices[at] != c;
                    const PaletteEntryRec& colour = displaypalette[c];
                    // Colours are compared apart from indices, so a file with the right indices
                    // but a wrong or misordered palette fails too.
                    wrongcolour += picture.rgb[at * 3] != colour.red || picture.rgb[at * 3 + 1] != colour.green ||
                                   picture.rgb[at * 3 + 2] != colour.blue;
                }
            EXPECT_EQ(wrongindex, 0) << name;
            EXPECT_EQ(wrongcolour, 0) << name;
        }
    }
    // Compression works: a frame of long runs packs far below its size.
    EXPECT_LT(std::filesystem::file_size(directory + "/capt0005.png"), 321u * 201u / 4);
}

}  // namespace
