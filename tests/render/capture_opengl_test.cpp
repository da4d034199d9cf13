// Screen capture in the OpenGL mode on a private Xvfb display: a known picture drawn into the
// colour buffer and presented comes back from TGA, PCX and PNG files exactly, in 24-bit colour.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/enginecommands.h"
#include "render/classic/capture.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "system/system.h"
#include "tests/support/capturedpicture.h"
#include "tests/support/pictureoracle.h"
#include "tests/support/xchildrun.h"
#include "tests/support/xdisplay.h"

namespace {

TEST(CaptureOpenGL, ReadsBackThePresentedFrameOnXvfb) {
    if (!xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (!pictureoracleinstalled()) GTEST_SKIP() << "needs /usr/bin/python3 with Pillow (scripts/setup.sh)";
    XChildRun run;
    ASSERT_NO_FATAL_FAILURE(runonxvfb("glcapture", "CaptureOnXDisplay.*", "TORVEX_ON_XDISPLAY", run));
    ASSERT_NE(run.status, -1) << run.output;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    EXPECT_NE(run.output.find("[       OK ] CaptureOnXDisplay.EveryFormatHoldsTheColourBuffer"), std::string::npos)
        << run.output;
}

// The test picture, top row first: colour steps along x, y and both, so that a flipped or
// shifted read-back or exchanged components show.
std::vector<uint8_t> testpicture(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y < height / 4 ? 250 : (y * 3) & 255);
            p[2] = static_cast<uint8_t>((x / 16 + y / 16) % 2 ? 200 : 10);
        }
    return rgb;
}

// Runs only as the child of the test above, with DISPLAY on its Xvfb.
TEST(CaptureOnXDisplay, EveryFormatHoldsTheColourBuffer) {
    const char* directory = std::getenv("TORVEX_ON_XDISPLAY");
    if (!directory) GTEST_SKIP() << "runs inside CaptureOpenGL.ReadsBackThePresentedFrameOnXvfb";
    ASSERT_EQ(chdir(directory), 0);
    startsystem();
    ASSERT_EQ(setgraphicsmode(0, 321, 200, 32), 0);
    ASSERT_EQ(rendermode, 3);
    const int width = screenwidth, height = screenheight;
    std::printf("OpenGL screen %d x %d\n", width, height);
    const std::vector<uint8_t> picture = testpicture(width, height);
    std::vector<uint8_t> bottomfirst(picture.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&picture[y * row], row, &bottomfirst[(height - 1 - y) * row]);
    glViewport(0, 0, width, height);
    glDisable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2f(-1.0f, -1.0f);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomfirst.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    showframe();

    for (int format : {0, 1, 2}) {
        CapturedPicture captured;
        ASSERT_NO_FATAL_FAILURE(captureandread(format, directory, captured));
        const std::string& name = captured.name;
        const OraclePicture& back = captured.picture;
        ASSERT_TRUE(back.read) << name << ": " << back.error;
        EXPECT_EQ(back.mode, "RGB") << name;
        ASSERT_EQ(back.width, width) << name;
        ASSERT_EQ(back.height, height) << name;
        size_t wrong = 0;
        for (size_t i = 0; i < picture.size(); ++i) wrong += back.rgb[i] != picture[i];
        EXPECT_EQ(wrong, 0u) << name;
    }
    screencaptureformat = 0;
    stopsystem();
}

}  // namespace
