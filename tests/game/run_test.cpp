// The game run as a program on SDL's dummy display in a copy of the data: junk settings, bad
// scripts and unknown options give their messages and defaults, a quit request ends it with
// exit code 0 and a missing map with 1.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/gamerun.h"
#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

namespace {

struct GameRunCase {
    const char* name;
    bool writeconfig;                   // a game.cfg of junk
    const char* netscript;              // written to "net.txt" when given
    std::vector<std::string> arguments;
    std::vector<const char*> expected;  // lines console.txt must hold
    std::vector<const char*> absent;    // lines it must not
    int exitcode;
};

std::string junkconfig() {
    std::mt19937 random(7);
    std::string text = "=\n = = =\n;fullscreen=1\nmouse=yes\nbpp=-99999999999999\nresolution=999\n";
    text += "samplerate=" + std::string(5000, '9') + "\n" + std::string(3000, 'k') + "=1\n";
    for (int i = 0; i < 4000; i++) text.push_back(static_cast<char>(random() & 255));
    return text + "\nkeyforward=zz\nkeyforward=1d\n";
}

TEST(GameRun, BadSettingsScriptsAndOptionsAreSurvived) {
    const std::string halvoric = halvoricpath();
    ASSERT_EQ(access(halvoric.c_str(), X_OK), 0) << "build the halvoric target first: " << halvoric;
    const GameRunCase cases[] = {
        {"junk", true, nullptr, {"-bogus", "/x", "-net", "missing.txt", "mymap"},
         {"Initializing SDL system interface\n", "Initializing timer\n", "Uninitializing SDL input...\n"},
         {"Configuration file not found", "Net script error"}, 1},
        {"noconfig", false, "host players 1", {"-net", "net.txt"},
         {"Configuration file not found, using defaults.\n",
          "Net script error: min 2 players in net game allowed\n"},
         {}, 0},
        {"joinwithout", false, "join", {"-NET", "net.txt", "-net"},
         {"Net script error: no host given to join\n"}, {}, 0},
    };
    for (const GameRunCase& c : cases) {
        std::string directory = copygamedata(c.name);
        std::remove((directory + "/game.cfg").c_str());
        if (c.writeconfig) std::ofstream(directory + "/game.cfg", std::ios::binary) << junkconfig();
        if (c.netscript) std::ofstream(directory + "/net.txt") << c.netscript;
        std::vector<std::string> arguments = {halvoric};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        pid_t game = spawnprocess(arguments, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, directory,
                                  directory + "/output.txt");
        ASSERT_GT(game, 0);
        // Without its map the game ends by itself; a quit request follows once it runs, so a
        // slow start never meets a signal before the system layer can take it.
        int status = 0;
        pid_t ended = 0;
        for (int step = 0; step < 20 * SLOWDEADLINE && ended == 0; step++) {
            ended = waitpid(game, &status, WNOHANG);
            if (ended == 0 && readwholefile(directory + "/console.txt").find("Setting video mode") != std::string::npos)
                break;
            if (ended == 0) usleep(50000);
        }
        if (ended != game) {
            kill(game, SIGTERM);
            status = waitforprocess(game, SLOWDEADLINE);
        }
        std::string output = readwholefile(directory + "/output.txt");
        ASSERT_NE(status, -1) << c.name << ": did not end after the quit request\n" << output;
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << WTERMSIG(status) << "\n" << output;
        EXPECT_EQ(WEXITSTATUS(status), c.exitcode) << c.name << "\n" << output;
        std::string log = readwholefile(directory + "/console.txt");
        for (const char* line : c.expected)
            EXPECT_NE(log.find(line), std::string::npos) << c.name << ": missing " << line << log;
        for (const char* line : c.absent)
            EXPECT_EQ(log.find(line), std::string::npos) << c.name << ": unexpected " << line << log;
    }
}

}  // namespace
