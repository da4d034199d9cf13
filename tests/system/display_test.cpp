// On a private Xvfb display: the game starts, keeps its log and ends cleanly when told to quit;
// the 8-bit window and the OpenGL context work on a real X server.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "system/frame.h"
#include "system/glcontext.h"
#include "system/present.h"
#include "system/system.h"
#include "system/video.h"
#include "tests/support/gamerun.h"
#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

namespace {

class XDisplay : public ::testing::Test {
protected:
    static XServerRec server;
    static void SetUpTestSuite() {
        if (xvfbinstalled()) server = startxvfb();
    }
    static void TearDownTestSuite() { stopxvfb(server); }
    void SetUp() override {
        if (!xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed: the display tests need it (apt-get install xvfb)";
        ASSERT_GE(server.display, 0) << "Xvfb did not start";
    }
    static std::vector<std::string> displayenvironment() {
        return {"DISPLAY=:" + std::to_string(server.display), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    }
};
XServerRec XDisplay::server;

TEST_F(XDisplay, GameStartsLogsAndQuitsCleanly) {
    std::string halvoric = std::string(TORVEX_TEST_OUTPUT_DIR) + "/../halvoric";
    ASSERT_EQ(access(halvoric.c_str(), X_OK), 0) << "build the halvoric target first: " << halvoric;
    std::string directory = makescratchdirectory("halvoric-run");
#ifdef TORVEX_DATA_DIR
    // Without its map the game ends at once ("Board not found"); give it the default data.
    for (const char* name : {"vozuzaro.map", "tiles000.art", "palette.dat", "tables.dat"})
        symlink((std::string(TORVEX_DATA_DIR) + "/" + name).c_str(), (directory + "/" + name).c_str());
#endif
    pid_t game = spawnprocess({halvoric}, displayenvironment(), directory, directory + "/output.txt");
    ASSERT_GT(game, 0);
    // A game still starting may not take a quit request yet: it gets one once it shows its window.
    const bool started = waitfortext(directory + "/console.txt", "Setting video mode", SLOWDEADLINE);
    sleep(2);
    EXPECT_EQ(waitpid(game, nullptr, WNOHANG), 0) << "the game is still running two seconds after it set its mode";
    // SDL turns the termination request into the quit event that closing the window gives.
    kill(game, SIGTERM);
    int status = waitforprocess(game, SLOWDEADLINE);
    ASSERT_TRUE(started) << "the game never set its video mode\n" << readwholefile(directory + "/output.txt");
    ASSERT_NE(status, -1) << "the game did not end after the quit request";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n"
                                   << readwholefile(directory + "/output.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << readwholefile(directory + "/output.txt");
    std::string log = readwholefile(directory + "/console.txt");
    for (const char* line : {"Initializing SDL system interface\n", "Initializing SDL input...\n",
                             "Initializing timer\n", "Uninitializing SDL input...\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "missing from console.txt:\n" << log;
}

TEST_F(XDisplay, OutputsWorkOnTheXServer) {
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string directory = makescratchdirectory("xoutputs");
    std::vector<std::string> environment = displayenvironment();
    environment.push_back("TORVEX_ON_XDISPLAY=" + directory);
    pid_t child = spawnprocess({self, "--gtest_filter=OnXDisplay.*"}, environment, directory,
                               directory + "/output.txt");
    ASSERT_GT(child, 0);
    int status = waitforprocess(child, SLOWDEADLINE);
    std::string output = readwholefile(directory + "/output.txt");
    ASSERT_NE(status, -1) << output;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[       OK ] OnXDisplay.EightBitWindowAndOpenGLContext"), std::string::npos) << output;
}

// Runs only as the child of the test above, with DISPLAY on its Xvfb.
TEST(OnXDisplay, EightBitWindowAndOpenGLContext) {
    const char* directory = std::getenv("TORVEX_ON_XDISPLAY");
    if (!directory) GTEST_SKIP() << "runs inside XDisplay.OutputsWorkOnTheXServer";
    startsystem();
    ASSERT_EQ(changevideomode(640, 480, 8, 0), 0);
    EXPECT_EQ(pagecount, 1);
    for (int i = 0; i < 256; i++)
        shadowpalette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
    ASSERT_EQ(setpalettecolours(0, 256), 0);
    lockframe();
    ASSERT_NE(framebase, nullptr);
    EXPECT_EQ(framepitch, 644);
    for (int32_t y = 0; y < 480; y++)
        for (int32_t x = 0; x < 640; x++) framebase[rowoffsets[y] + x] = static_cast<uint8_t>((x / 40) * 16 + y / 30);
    unlockframe();
    showframe();
    std::string picture = std::string(directory) + "/window8bit.bmp";
    SDL_Surface* shown = capturepresentation();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(SDL_SaveBMP(shown, picture.c_str()), 0);
    SDL_FreeSurface(shown);

    ASSERT_EQ(changevideomode(640, 480, 32, 0), 0);
    EXPECT_EQ(pagecount, 2);
    EXPECT_NE(glcontext, nullptr);
    EXPECT_STRNE(glversion, "");
    EXPECT_STRNE(glrenderer, "");
    EXPECT_GE(glmaxanisotropy, 1.0f);
    GLint depthbits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthbits);
    EXPECT_GE(depthbits, 16);
    lockframe();
    EXPECT_EQ(framebase, nullptr) << "OpenGL modes have no 8-bit frame";
    unlockframe();
    glClearColor(0.25f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(320, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 64, 2);
    EXPECT_NEAR(pixel[1], 128, 2);
    EXPECT_EQ(pixel[2], 255);
    showframe();

    ASSERT_EQ(changevideomode(320, 200, 8, 0), 0) << "back from OpenGL to the 8-bit window";
    EXPECT_EQ(glcontext, nullptr);
    EXPECT_EQ(pagecount, 1);
    // Three times the mode fits the 1024 x 768 desktop; the window is centred on it, where the
    // X server put it once its notices are read.
    for (int pump = 0; pump < 20; pump++) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    int x = -1, y = -1, width = 0, height = 0;
    SDL_GetWindowSize(gamewindow, &width, &height);
    SDL_GetWindowPosition(gamewindow, &x, &y);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(x, (1024 - 960) / 2);
    EXPECT_EQ(y, (768 - 600) / 2);
    stopsystem();
}

}  // namespace
