// cmake --install into a scratch prefix: every file in its place, and the installed game,
// started from an empty directory on a private X display, finds its data.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/gamerun.h"
#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

namespace {

// Installs the built tree into a scratch prefix, checks the files there, then runs the installed
// program on its own X server until it sets a video mode. The run is ended with SIGTERM, and the
// exit status and the log decide the result. Where Xvfb is absent the test is skipped only after
// the file checks, so a failure in those still shows.
TEST(Install, PutsEveryFileInItsPlaceAndTheInstalledGameFindsItsData) {
    // The prefix is a level below the scratch directory, so the install log, prefix + ".log",
    // lands beside the installed tree and not in it.
    const std::string prefix = makescratchdirectory("install") + "/prefix";
    const std::string command = std::string("\"") + TORVEX_CMAKE_COMMAND + "\" --install \"" + TORVEX_BINARY_DIR +
                                "\" --prefix \"" + prefix + "\" > \"" + prefix + ".log\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readwholefile(prefix + ".log");
    const char* installed[] = {"bin/halvoric",
                               "share/games/halvoric/stuff.dat",
                               "share/games/halvoric/game.cfg",
                               "share/man/man6/halvoric.6",
                               "share/applications/halvoric.desktop",
                               "share/icons/hicolor/64x64/apps/halvoric.png"};
    for (const char* file : installed)
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/" + file)) << file;
    EXPECT_FALSE(std::filesystem::exists(prefix + "/share/games/halvoric/review"));
    const std::string desktop = readwholefile(prefix + "/share/applications/halvoric.desktop");
    // The line breaks on both sides make this match a whole line, so an Exec entry with a path or
    // arguments would fail.
    EXPECT_NE(desktop.find("\nExec=halvoric\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=halvoric\n"), std::string::npos) << desktop;

    if (!xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed";
    XServerRec server = startxvfb();
    ASSERT_GE(server.display, 0);
    // An empty working directory and no system data: only the installed copy can serve.
    const std::string directory = makescratchdirectory("installedrun") + "/work";
    std::filesystem::create_directory(directory);
    const pid_t game = spawnprocess({prefix + "/bin/halvoric"},
                                    {"SDL_VIDEODRIVER=x11", "DISPLAY=:" + std::to_string(server.display),
                                     "SDL_AUDIODRIVER=dummy", "XDG_DATA_DIRS=/nonexistent", "XDG_CONFIG_HOME=/nonexistent"},
                                    directory, directory + "/../output.txt");
    // The outcome is kept and judged further down, so that the game is ended and the server
    // stopped even when the text never appears.
    const bool running = waitfortext(directory + "/console.txt", "Setting video mode ", SLOWDEADLINE);
    kill(game, SIGTERM);
    const int status = waitforprocess(game, SLOWDEADLINE);
    stopxvfb(server);
    const std::string log = readwholefile(directory + "/console.txt");
    EXPECT_TRUE(running) << log << readwholefile(directory + "/../output.txt");
    // A game that had to be killed gives -1, which does not count as a normal exit either, so a
    // timeout fails here.
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log << readwholefile(directory + "/../output.txt");
    EXPECT_EQ(log.find("missing"), std::string::npos) << log;
}

}  // namespace
