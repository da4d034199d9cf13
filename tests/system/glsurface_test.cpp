// OpenGL modes draw to the whole of their size on SDL's offscreen driver, whose surfaces keep the
// size they were made with: the first mode and a change to a larger one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <string>

#include "system/glcontext.h"
#include "system/system.h"
#include "system/video.h"

namespace {

// The colour cleared to, read back at the far corner of the mode.
bool farcornercleared(int32_t width, int32_t height) {
    glViewport(0, 0, width, height);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char pixel[4] = {};
    glReadPixels(width - 2, height - 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
}

class OpenGLSurface : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        hadprevious = driver != nullptr;
        if (hadprevious) previous = driver;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        startsystem();
    }
    void TearDown() override {
        stopsystem();
        if (hadprevious) setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }
    bool hadprevious = false;
    std::string previous;
};

TEST_F(OpenGLSurface, CoversTheModeOnTheOffscreenDriverAlsoAfterAChangeOfSize) {
    if (changevideomode(320, 200, 32, 0) != 0 || glcontext == nullptr)
        GTEST_SKIP() << "no OpenGL context on SDL's offscreen driver here";
    EXPECT_TRUE(farcornercleared(320, 200));
    ASSERT_EQ(changevideomode(640, 480, 32, 0), 0);
    EXPECT_TRUE(farcornercleared(640, 480)) << "the surface kept its first size";
}

}  // namespace
