// This test program run again on a private Xvfb.
#include "tests/support/xchildrun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <vector>

#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

// Starts a server, runs this same executable on it as a child and stores the child's wait status
// and output for expectallpassed to judge. The server is stopped before the output is read.
void runonxvfb(const char* purpose, const char* filter, const char* variable, XChildRun& run) {
    XServerRec server = startxvfb();
    ASSERT_GE(server.display, 0) << "Xvfb did not start";
    char self[PATH_MAX] = {};
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string directory = makescratchdirectory(purpose);
    const std::vector<std::string> environment = {"DISPLAY=:" + std::to_string(server.display), "SDL_VIDEODRIVER=x11",
                                                  "SDL_AUDIODRIVER=dummy", std::string(variable) + "=" + directory};
    const pid_t child =
        spawnprocess({self, std::string("--gtest_filter=") + filter}, environment, directory, directory + "/output.txt");
    // ASSERT_GT returns from the function on failure, so the server has to be stopped first.
    if (child <= 0) stopxvfb(server);
    ASSERT_GT(child, 0);
    run.status = waitforprocess(child, SLOWDEADLINE);
    stopxvfb(server);
    run.output = readwholefile(directory + "/output.txt");
}

void expectallpassed(const XChildRun& run) {
    // The -1 of a missed deadline is no real wait status, so it is ruled out before the macros
    // take it apart.
    ASSERT_NE(run.status, -1) << run.output;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    EXPECT_EQ(run.output.find("[  FAILED  ]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ]"), std::string::npos) << run.output;
    std::printf("%s", run.output.c_str());
}
