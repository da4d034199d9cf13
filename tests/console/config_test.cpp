// The configuration file: key lookup rules and the settings read from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "render/classic/view.h"
#include "sound/config.h"
#include "tests/support/groupwriter.h"
#include "system/video.h"

namespace {

// Writes `text` as a configuration file and returns its path.
std::string configfile(const std::string &text) {
    const std::string path = freshtestdirectory("config") + "/game.cfg";
    writebytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
}

// The settings are globals that outlive a test. SetUp resets them, the tests change them through
// read(), and TearDown puts back the full-screen, OpenGL and key settings and turns the network
// flag off.
class Config : public ::testing::Test {
protected:
    // Every setting back to its default, so that each test sees what the file alone changes.
    void SetUp() override {
        modefullscreen = 0;
        glusecds = 0;
        resolutionindex = 1;
        samplerateindex = 0;
        musicsetting = mousesetting = 0;
        bppsetting = 8;
        brightnesssetting = 0;
        mousesensitivity = 1.0;
        // Starts at 1, the opposite of what reading a file leaves, so that a test can tell an
        // opened file (0 afterwards) from a missing one (still 1).
        netgameflag = 1;
        std::memcpy(keybindings, defaultbindings, sizeof keybindings);
    }
    void TearDown() override {
        modefullscreen = 0;
        glusecds = 0;
        std::memcpy(keybindings, defaultbindings, sizeof keybindings);
        netgameflag = 0;
    }

    static inline uint8_t defaultbindings[KEYBINDINGCOUNT];
    // GoogleTest calls this once before the suite's first SetUp, so the copy is taken before a
    // test here has changed a binding. SetUp and TearDown both restore from it.
    static void SetUpTestSuite() { std::memcpy(defaultbindings, keybindings, sizeof keybindings); }

    int read(const std::string &text) { return readconfig(configfile(text).c_str()); }
};

TEST_F(Config, MissingFileKeepsTheDefaults) {
    EXPECT_EQ(readconfig((freshtestdirectory("config") + "/absent.cfg").c_str()), -1);
    EXPECT_EQ(resolutionindex, 1);
    EXPECT_EQ(bppsetting, 8);
    EXPECT_EQ(netgameflag, 1);  // only a file that opens turns the network setting off
    EXPECT_EQ(keybindings[BIND_FORWARD], 0xC8);
    EXPECT_EQ(keybindings[BIND_CHAT], 0x0F);
}

TEST_F(Config, KeysIgnoreCaseAndSurroundingBlanks) {
    ASSERT_EQ(read(" \tReSoLuTiOn \t=  8 \t\r\n"), 0);
    EXPECT_EQ(resolutionindex, 8);
    EXPECT_EQ(resolutionentry(resolutionindex).width, 640);
    EXPECT_EQ(resolutionentry(resolutionindex).height, 480);
    EXPECT_EQ(netgameflag, 0);
}

// Calls configvalue directly rather than through readconfig. length is its return value, the
// number of characters stored without the terminator; 0 covers both a key that is not found and
// one with an empty value.
TEST_F(Config, LookupRules) {
    struct Case {
        const char *file;
        const char *key;
        int length;
        const char *value;
    };
    const Case cases[] = {
        {"bpp = 16\nbpp = 32\n", "bpp", 2, "16"},               // the first line wins
        {";bpp = 16\nbpp = 32\n", "bpp", 2, "32"},              // a comment in the first column
        {" ;bpp = 16\n", "bpp", 0, ""},                         // its key is ";bpp"
        {"bpp 16\nbpp=24", "bpp", 2, "24"},                     // no "=", no setting; no final line feed
        {"bpp =   \nbpp = 8\n", "bpp", 0, ""},                  // an empty value still ends the search
        {"bp = 1\nbppx = 2\n", "bpp", 0, ""},
        {"bpp = a = b\n", "bpp", 5, "a = b"},                   // the first "=" splits
        {"key = \tvalue with  blanks \t\r\n", "KEY", 18, "value with  blanks"},
        {"music=1", "music", 1, "1"},
    };
    for (const Case &c : cases) {
        std::FILE *file = std::fopen(configfile(c.file).c_str(), "r");
        ASSERT_NE(file, nullptr);
        char buffer[32] = "untouched";
        EXPECT_EQ(configvalue(file, c.key, buffer, sizeof buffer), c.length) << c.file;
        if (c.length > 0) {
            EXPECT_STREQ(buffer, c.value) << c.file;
        }
        std::fclose(file);
    }
}

TEST_F(Config, ValuesAreCutToTheBuffer) {
    std::FILE *file = std::fopen(configfile("name = " + std::string(40, 'v') + "\n").c_str(), "r");
    ASSERT_NE(file, nullptr);
    char buffer[32];
    // Forty characters meet a 32-byte buffer: 31 are kept and the last byte holds the terminator.
    // With size 1 just the terminator fits, so buffer[0] goes from 'v' to 0.
    EXPECT_EQ(configvalue(file, "name", buffer, sizeof buffer), 31);
    EXPECT_EQ(std::string(buffer), std::string(31, 'v'));
    EXPECT_EQ(configvalue(file, "name", buffer, 1), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(configvalue(file, "name", buffer, 0), 0);
    std::fclose(file);
}

TEST_F(Config, LongLinesAreReadInPieces) {
    // 999 characters per piece: the rest of the line is looked at as a line of its own.
    const std::string file = std::string(999, 'x') + "mouse = 1\n" + std::string(5000, '=') + "\n";
    // The first piece is the 999 x's, which hold no "=" and so set nothing; the second starts
    // exactly at "mouse = 1". Read as one line, the key would be the x's plus "mouse" and the
    // setting would stay 0.
    ASSERT_EQ(read(file), 0);
    EXPECT_EQ(mousesetting, 1);
}

TEST_F(Config, KeyBindingsAreHexadecimalLowBytes) {
    for (const char *value : {"1d", "1D", "0x1d", "0X1D", "11D", " +1d"}) {
        // Cleared each time round: the values all give 0x1D, so a spelling that was ignored would
        // otherwise pass on the result of the one before. "11D" is 0x11D, whose low byte is 0x1D.
        keybindings[BIND_FORWARD] = 0;
        ASSERT_EQ(read(std::string("keyforward = ") + value + "\n"), 0);
        EXPECT_EQ(keybindings[BIND_FORWARD], 0x1D) << value;
    }
    ASSERT_EQ(read("keychat = 2A\nKEYRUN=zz\nkeyuse=\n"), 0);
    EXPECT_EQ(keybindings[BIND_CHAT], 0x2A);
    EXPECT_EQ(keybindings[BIND_RUN], 0);      // not a number: 0
    EXPECT_EQ(keybindings[BIND_USE], 0x39);   // empty: default kept
    EXPECT_EQ(keybindings[BIND_FORWARD], 0x1D);
}

TEST_F(Config, NumericSettings) {
    struct Case {
        const char *file;
        int samplerate;     // Hz the sample-rate index selects
        int brightness;
        int music, mouse, fullscreen;
        int bpp;
    };
    // Brightness is held to 0..15, so 40 gives 15 and -3 gives 0. Music and full-screen turn
    // nonzero numbers such as 2 and -1 into 1, while "yes" reads as 0 and "32abc" as 32.
    const Case cases[] = {
        {"samplerate = 17\nbrightness = 40\n", 8000, 15, 0, 0, 0, 8},
        {"samplerate = 6\nbrightness = -3\nmusic = 2\n", 44100, 0, 1, 0, 0, 8},
        {"samplerate = 15\nbrightness = 14\nmouse = yes\n", 44100, 14, 0, 0, 0, 8},  // past the table: the last
        {"brightness = 99999999999\nfullscreen = -1\nbpp = 32abc\n", 6000, 15, 0, 0, 1, 32},
        {"brightness = 1\nmouse = 1\nfullscreen = 0\nbpp = -\n", 6000, 1, 0, 1, 0, 0},
    };
    for (const Case &c : cases) {
        // Run again for each case, since one fixture object serves the whole loop; the settings a
        // case does not name must show their defaults, such as 6000 Hz for index 0.
        SetUp();
        ASSERT_EQ(read(c.file), 0);
        EXPECT_EQ(samplerateentry(samplerateindex), c.samplerate) << c.file;
        EXPECT_EQ(brightnesssetting, c.brightness) << c.file;
        EXPECT_EQ(musicsetting, c.music) << c.file;
        EXPECT_EQ(mousesetting, c.mouse) << c.file;
        EXPECT_EQ(modefullscreen, c.fullscreen) << c.file;
        EXPECT_EQ(bppsetting, c.bpp) << c.file;
    }
    ASSERT_EQ(read("resolution = 29\nglusecds = 3\nmousesensitivity = 2.5e-1\n"), 0);
    EXPECT_EQ(resolutionindex, 13);
    EXPECT_EQ(resolutionentry(resolutionindex).width, 1600);
    EXPECT_EQ(glusecds, 3);
    EXPECT_DOUBLE_EQ(mousesensitivity, 0.25);
}

TEST_F(Config, RendererIsAppliedAtOnceWithinItsLimits) {
    // The fixture does not reset these two, so the test saves them here and puts them back at its
    // end.
    const int32_t depth = modedepth, mode = rendermode;
    modedepth = 8;
    ASSERT_EQ(read("renderer = 7\n"), 0);
    EXPECT_EQ(rendermode, 2);
    ASSERT_EQ(read("renderer = -1\n"), 0);
    EXPECT_EQ(rendermode, 0);
    rendermode = 1;
    ASSERT_EQ(read("renderer =\n"), 0);
    EXPECT_EQ(rendermode, 1);  // no value: no call
    modedepth = depth;
    rendermode = mode;
}

TEST_F(Config, JunkLeavesTheDefaults) {
    std::string junk;
    // The step of 73 is odd, so each run of 256 characters takes in all 256 byte values, among
    // them line feeds, "=", ";" and NUL.
    for (int i = 0; i < 6000; i++) junk += static_cast<char>((i * 73 + 11) % 256);
    // The length of 10 is needed because the text begins with a NUL: without it the constructor
    // would stop there and append nothing.
    junk += std::string("\0bpp = 16\n", 10);  // text after a NUL byte is not seen
    ASSERT_EQ(read(junk), 0);
    EXPECT_EQ(bppsetting, 8);
    EXPECT_EQ(resolutionindex, 1);
    EXPECT_EQ(keybindings[BIND_FIRE], 0x1D);
}

}  // namespace
