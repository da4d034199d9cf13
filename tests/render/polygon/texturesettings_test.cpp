// The texture settings' console commands and the transparent-texel fill, without a context.
#include <gtest/gtest.h>

#include <string>

#include "console/glsettings.h"
#include "console/osd.h"
#include "render/polygon/glview.h"
#include "render/polygon/texturecache.h"
#include "system/glcontext.h"
#include "tests/support/logcapture.h"

namespace {

// Runs console lines against the global texture settings and compares both the stored value and
// the logged text, then calls the texel fill directly on small arrays. The commands are registered
// once for the suite, before any line can be executed. Log capture starts before the line runs and
// ends after it, so a result holds that command's output. TearDown puts back the filter mode and
// the anisotropy values, which the tests change.
struct TextureSettings : ::testing::Test {
    static void SetUpTestSuite() { registerengineconsolesymbols(); }
    void TearDown() override {
        texturemode = 3;
        textureanisotropy = 1;
        glmaxanisotropy = 1.0f;
    }
    static std::string run(const char* line) {
        startlogcapture();
        OSD_ExecuteLine(line);
        return finishlogcapture();
    }
};

TEST_F(TextureSettings, TextureModeByNameByNumberAndUnknownWords) {
    struct Case {
        const char* line;
        int32_t before, after;
    };
    // Numbers clamp to 0..5: 9 gives 5, while 4294967295 is -1 as a signed 32-bit number and gives
    // 0. Names match in either case. An unknown word keeps the mode, yet the change message is
    // still logged.
    const Case cases[] = {{"gltexturemode gl_linear", 3, 1},        {"gltexturemode GL_NEAREST_MIPMAP_LINEAR", 0, 4},
                          {"gltexturemode 9", 2, 5},                {"gltexturemode 4294967295", 2, 0},
                          {"gltexturemode 2", 0, 2},                {"gltexturemode bilinear", 4, 4}};
    for (const Case& c : cases) {
        texturemode = c.before;
        const std::string log = run(c.line);
        EXPECT_EQ(texturemode, c.after) << c.line;
        EXPECT_EQ(log, std::string("Texture filtering mode changed to ") + texturemodenames[c.after] + "\n") << c.line;
    }
    texturemode = 3;
    const std::string list = run("gltexturemode");
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(list.rfind("Current texturing mode is GL_LINEAR_MIPMAP_NEAREST\n  Vaild modes are:\n     0 - GL_NEAREST\n", 0), 0u)
        << list;
    EXPECT_NE(list.find("     5 - GL_LINEAR_MIPMAP_LINEAR\n"), std::string::npos);
}

TEST_F(TextureSettings, AnisotropyOutOfRangeMeansTheMost) {
    glmaxanisotropy = 8.0f;
    EXPECT_EQ(run("gltextureanisotropy 4"), "Texture anisotropy changed to 4\n");
    EXPECT_EQ(textureanisotropy, 4);
    // Out of range sets 0, which applying the filters turns into the implementation's most.
    EXPECT_EQ(run("gltextureanisotropy 9"), "Texture anisotropy changed to 8\n");
    EXPECT_EQ(run("gltextureanisotropy"), "Current texture anisotropy is 8\n  Maximum is 8\n");
    glmaxanisotropy = 1.0f;  // no anisotropic filtering: 0 stays
    // 3 exceeds the maximum of 1, so 0 is stored.
    EXPECT_EQ(run("gltextureanisotropy 3"), "Texture anisotropy changed to 0\n");
    EXPECT_EQ(textureanisotropy, 0);
}

TEST_F(TextureSettings, SwitchesAreBooleans) {
    for (const char* name : {"usemodels", "glusetexcompr", "glredbluemode"}) {
        OSD_ExecuteLine((std::string(name) + " 7").c_str());
    }
    EXPECT_EQ(usemodels, 1);
    EXPECT_EQ(glusetexcompr, 1);
    EXPECT_EQ(glredbluemode, 1);
    OSD_ExecuteLine("glredbluemode 0");
    EXPECT_EQ(glredbluemode, 0);
}

TEST(ClearColours, ATransparentTexelTakesTheRoundedAverageOfItsOpaqueNeighbours) {
    // Red | clear | blue in one row; a clear texel with no opaque neighbour stays as it is.
    uint8_t row[4 * 5] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 9, 9, 9, 0, 9, 9, 9, 0};
    fillclearcolours(row, 5, 1, 5);
    // Red averages 255 and 0: 127.5 rounds up to 128.
    EXPECT_EQ(row[4], 128);
    EXPECT_EQ(row[5], 0);
    EXPECT_EQ(row[6], 128);
    EXPECT_EQ(row[7], 0) << "alpha stays clear";
    // Texel 4 borders texel 3, which takes blue's colour but keeps alpha 0. It therefore does not
    // count as opaque, and the fill spreads no further than one texel.
    EXPECT_EQ(row[16], 9);
    // Three neighbours: (sum * 85 + 128) >> 8.
    uint8_t square[4 * 9] = {};
    for (int i : {1, 3, 5}) {
        square[i * 4] = static_cast<uint8_t>(i * 40);
        square[i * 4 + 3] = 255;
    }
    fillclearcolours(square, 3, 3, 3);
    // The centre's opaque neighbours hold 40, 120 and 200. Their sum 360 gives 30600 + 128 =
    // 30728, and the shift leaves 120; 85 / 256 stands for a third.
    EXPECT_EQ(square[4 * 4], ((40 + 120 + 200) * 85 + 128) >> 8);
}

}  // namespace
