// The console log of the running game is written as the messages come: a killed game leaves it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/gamerun.h"
#include "tests/support/xdisplay.h"

namespace {

// Starts the game in a fresh copy of the data, waits until console.txt holds the video mode line,
// and reads that file before and after killing the process. SIGKILL cannot be caught, so the game
// gets no chance to flush buffers on the way out. Whatever the second read finds was therefore
// written while the game ran.
TEST(ConsoleLogRun, StartUpLinesAreOnDiskWhileRunningAndAfterSigkill) {
    ASSERT_EQ(access(halvoricpath().c_str(), X_OK), 0) << "build the halvoric target first";
    const std::string directory = copygamedata("consolelog");
    const pid_t game = startgame(directory, {});
    ASSERT_GT(game, 0);
    const std::string log = directory + "/console.txt";
    const bool started = waitfortext(log, "Setting video mode 640x480 (8-bit windowed)\n", SLOWDEADLINE);
    int status = 0;
    // With WNOHANG, waitpid gives 0 as long as the child is still running.
    const bool running = waitpid(game, &status, WNOHANG) == 0;
    const std::string whilerunning = readwholefile(log);
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
    // Checked only after the kill and the wait, so a failure here leaves no game process behind.
    ASSERT_TRUE(started) << whilerunning;
    ASSERT_TRUE(running) << "the game ended before it could be killed\n" << whilerunning;

    const char* startuplines[] = {"Initializing SDL system interface\n", "Initializing timer\n",
                                  "initcache(): Initialized with ", "Setting video mode 640x480"};
    const std::string afterkill = readwholefile(log);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    for (const char* line : startuplines) {
        EXPECT_NE(whilerunning.find(line), std::string::npos) << line << whilerunning;
        EXPECT_NE(afterkill.find(line), std::string::npos) << line << afterkill;
    }
    // The earlier text must be an exact prefix of the later one: the log may grow before the kill,
    // but not change.
    EXPECT_EQ(afterkill.compare(0, whilerunning.size(), whilerunning), 0);
}

}  // namespace
