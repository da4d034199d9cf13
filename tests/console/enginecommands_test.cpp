// The system layer's console symbols: render mode requests, OpenGL information and the
// voxel, screenshot and full-screen switches.
#include <gtest/gtest.h>

#include <string>

#include "console/enginecommands.h"
#include "console/osd.h"
#include "render/classic/view.h"
#include "render/classic/voxels.h"
#include "system/glcontext.h"
#include "system/video.h"
#include "tests/support/logcapture.h"

namespace {

// Runs console lines through OSD_ExecuteLine and compares the captured log text and the engine
// variables behind it with what is expected. The fixture registers the system layer's symbols anew
// for each test, and its run helper wraps a single line in a log capture. Tests set modedepth,
// rendermode and the gl variables by hand instead of opening a video mode. These are globals, so
// the values they change have to be put back afterwards.
const std::string SETRENDERMODEHELP =
    "setrendermode <number>: sets the engine's rendering mode.\nMode numbers are:\n"
    "   0 - Classic Torvex software\n   1 - Polygonal flat-shaded software\n"
    "   2 - Polygonal textured software\n   3 - Polygonal OpenGL\n\n";

class EngineCommands : public ::testing::Test {
protected:
    void SetUp() override {
        OSD_Shutdown();
        registersystemconsolesymbols();
        savedrendermode = rendermode;
        saveddepth = modedepth;
    }
    void TearDown() override {
        rendermode = savedrendermode;
        modedepth = saveddepth;
        // The switches go back to fixed values, not saved ones, because
        // VariablesStoreIntoTheEngineSwitches writes them through the console.
        usevoxels = 1;
        novoxmips = 0;
        glusecds = 0;
        screencaptureformat = 0;
        OSD_Shutdown();
    }
    // What the console logs while running `line`.
    static std::string run(const char* line) {
        startlogcapture();
        OSD_ExecuteLine(line);
        return finishlogcapture();
    }
    int32_t savedrendermode = 0, saveddepth = 0;
};

// Each case sets the depth and the mode in force, runs the line and checks both the message and
// rendermode. At depth 8 a request for 3 ends as 2; at depth 32 a request for 0 ends as 3. The
// message names the mode obtained, not the one asked for.
TEST_F(EngineCommands, SetRenderModeRequestsAreClampedToTheVideoMode) {
    struct Case {
        int32_t depth, before;
        const char* line;
        int32_t after;
        std::string printed;
    };
    // The text 1x counts as 1. A number out of range or a missing one prints the help and keeps
    // the mode. 4294967296 is 2 to the power 32, which would turn into a valid 0 if it were cut to
    // 32 bits before the range check.
    const Case cases[] = {
        {8, 0, "setrendermode 3", 2, "Rendering method changed to polygonal textured software\n"},
        {8, 2, "setrendermode 1x", 1, "Rendering method changed to polygonal flat-shaded software\n"},
        {8, 1, "setrendermode 0", 0, "Rendering method changed to classic software\n"},
        {32, 3, "setrendermode 0", 3, "Rendering method changed to polygonal OpenGL\n"},
        {8, 1, "setrendermode 5", 1, SETRENDERMODEHELP},
        {8, 1, "setrendermode -1", 1, SETRENDERMODEHELP},
        {8, 1, "setrendermode 4294967296", 1, SETRENDERMODEHELP},
        {8, 1, "setrendermode", 1, SETRENDERMODEHELP},
    };
    for (const Case& c : cases) {
        modedepth = c.depth;
        rendermode = c.before;
        EXPECT_EQ(run(c.line), c.printed) << c.line;
        EXPECT_EQ(rendermode, c.after) << c.line;
    }
}

TEST_F(EngineCommands, GlInfoInAnEightBitModeSaysOnlyThatItIsNotOpenGL) {
    modedepth = 8;
    EXPECT_EQ(run("glinfo"), "glinfo: Not in OpenGL mode.\n");
}

TEST_F(EngineCommands, GlInfoListsCapabilitiesAndExtensionsTwoToALine) {
    // The test points these globals at its own literals, so the old pointers are kept and put back
    // at the end.
    const char *savedversion = glversion, *savedvendor = glvendor, *savedrenderer = glrenderer,
               *savedextensions = glextensions;
    struct Case {
        const char* extensions;
        std::string listed;
    };
    // Names are split at blanks. A double or trailing blank makes no empty name, an odd count
    // leaves the last name alone on its line, and an empty text leaves just the heading.
    const Case cases[] = {
        {"GL_EXT_bgra GL_EXT_abgr GL_ARB_multitexture ", "   GL_EXT_bgra GL_EXT_abgr\n   GL_ARB_multitexture\n"},
        {"GL_A  GL_B GL_C GL_D", "   GL_A GL_B\n   GL_C GL_D\n"},
        {"", ""},
    };
    modedepth = 32;
    glversion = "2.1 Mesa";
    glvendor = "Mesa";
    glrenderer = "llvmpipe";
    glmaxanisotropy = 16.0f;
    glhasbgra = true;
    glhascompression = false;
    glhasclamptoedge = false;
    for (const Case& c : cases) {
        glextensions = c.extensions;
        EXPECT_EQ(run("glinfo"), "OpenGL Information:\n Version:  2.1 Mesa\n Vendor:   Mesa\n Renderer: llvmpipe\n"
                                 " Maximum anisotropy:  16.0\n BGRA textures:       supported\n"
                                 " Texure compression:  not supported\n Clamp-to-edge:       not supported\n"
                                 " Extensions:\n" + c.listed)
            << c.extensions;
    }
    glversion = savedversion;
    glvendor = savedvendor;
    glrenderer = savedrenderer;
    glextensions = savedextensions;
    // 1.0 and false are the values that the test of the starting state expects to see printed.
    glmaxanisotropy = 1.0f;
    glhasbgra = false;
}

// Before the first video mode the context's texts are empty and no capability is known.
TEST_F(EngineCommands, GlInfoBeforeAnyOpenGLModeShowsTheStartingValues) {
    // Stops the test if an OpenGL mode was opened earlier in the same process.
    ASSERT_EQ(glcontext, nullptr);
    ASSERT_STREQ(glversion, "");
    readglcapabilities("");
    modedepth = 0;
    EXPECT_EQ(run("glinfo"), "OpenGL Information:\n Version:  0.0.0\n Vendor:   Unknown\n Renderer: Unknown\n"
                             " Maximum anisotropy:  1.0 (no anisotropic filtering)\n"
                             " BGRA textures:       not supported\n Texure compression:  not supported\n"
                             " Clamp-to-edge:       not supported\n Extensions:\n");
}

// The first three switches store any nonzero number as 1, negative ones included, while
// screencaptureformat keeps the 7 it is given. The echoed line shows the stored value, not the
// typed one.
TEST_F(EngineCommands, VariablesStoreIntoTheEngineSwitches) {
    struct Case {
        const char* line;
        const int32_t* storage;
        int32_t stored;
        const char* printed;
    };
    const Case cases[] = {
        {"usevoxels 7", &usevoxels, 1, "usevoxels = 1\n"},
        {"usevoxels 0", &usevoxels, 0, "usevoxels = 0\n"},
        {"novoxmips -3", &novoxmips, 1, "novoxmips = 1\n"},
        {"glusecds 2", &glusecds, 1, "glusecds = 1\n"},
        {"screencaptureformat 7", &screencaptureformat, 7, "screencaptureformat = 7\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), c.printed) << c.line;
        EXPECT_EQ(*c.storage, c.stored) << c.line;
    }
}

TEST_F(EngineCommands, DumpTorvexInfoNamesTheBuild) {
    const std::string printed = run("dumptorvexinfo");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(printed.rfind("Torvex engine compilation:\n  CFLAGS: ", 0), 0u) << printed;
    for (const char* field : {"\n  LIBS: ", "\n  Host: ", "\n  Compiler: ", "\n  Built: "})
        EXPECT_NE(printed.find(field), std::string::npos) << field;
    EXPECT_NE(printed.find("-fwrapv"), std::string::npos) << printed;
    // A line break straight after the label would mean that the host was left empty.
    EXPECT_EQ(printed.find("Host: \n"), std::string::npos) << printed;
}

}  // namespace
