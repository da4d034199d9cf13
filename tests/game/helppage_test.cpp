// "--help", "--version" and the manual page: one option table behind all of them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/commandline.h"
#include "game/version.h"
#include "tests/support/gamerun.h"
#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

namespace {

std::string printed(void (*print)(std::FILE*)) {
    char* text = nullptr;
    size_t length = 0;
    std::FILE* out = open_memstream(&text, &length);
    print(out);
    // The stream has to be closed before text and length are read: open_memstream brings them up
    // to date only on a flush or close. The buffer then belongs to the caller, hence the free
    // after copying.
    std::fclose(out);
    std::string result(text, length);
    std::free(text);
    return result;
}

// The text as roff carries it: hyphens escaped.
std::string roff(const std::string& text) {
    std::string escaped;
    for (char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

std::string manpagepath() {
    const std::string game = halvoricpath();
    // The page is looked for beside the game: for dir/halvoric this gives dir/halvoric.6.
    return game.substr(0, game.rfind('/')) + "/halvoric.6";
}

TEST(HelpPage, HelpAndManualPageListEveryOptionOfTheTable) {
    const std::string help = printed(printhelp);
    const std::string manual = readwholefile(manpagepath());
    ASSERT_EQ(manual, printed(printmanpage)) << "the built page comes from the same table";
    for (const CommandOption& option : commandoptions) {
        std::string usage = std::string("-") + option.name + (option.argument ? std::string(" ") + option.argument : "");
        // The spaces round the usage make it match as a whole entry, so an option whose name
        // begins another's is not found inside the longer one.
        EXPECT_NE(help.find("  " + usage + " "), std::string::npos) << usage << "\n" << help;
        EXPECT_NE(help.find(option.help), std::string::npos) << option.help;
        EXPECT_NE(manual.find(".B \\-" + roff(option.name)), std::string::npos) << option.name;
        EXPECT_NE(manual.find(roff(option.help)), std::string::npos) << option.help;
    }
}

TEST(HelpPage, TheGameAnswersHelpAndVersionWithoutStarting) {
    const std::string directory = makescratchdirectory("help");
    struct Case {
        const char* option;
        std::string expected;
    };
    const Case cases[] = {{"--help", printed(printhelp)},
                          {"--version", std::string(gamename) + " " + gameversion + "\n"}};
    for (const Case& c : cases) {
        // No display at all: the answer must not need one.
        const pid_t game = spawnprocess({halvoricpath(), "-window", c.option}, {"DISPLAY=", "SDL_VIDEODRIVER=none"},
                                        directory, directory + "/out.txt");
        const int status = waitforprocess(game, SLOWDEADLINE);
        // WEXITSTATUS means something only for a process that ended by itself, so one killed by a
        // signal stops the test here.
        ASSERT_TRUE(WIFEXITED(status)) << c.option;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.option;
        EXPECT_EQ(readwholefile(directory + "/out.txt"), c.expected) << c.option;
        // Both runs share the directory, and a console.txt there would show that the game had got
        // as far as opening its log.
        EXPECT_NE(access((directory + "/console.txt").c_str(), F_OK), 0) << "no log for " << c.option;
    }
}

TEST(HelpPage, TheManualPageFormatsWithoutWarnings) {
    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
    // -z drops the formatted page and -ww turns on all warnings; with the error output sent into
    // the pipe, whatever is read from it is a complaint.
    const std::string command = "groff -man -Tutf8 -ww -z " + manpagepath() + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string warnings;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) warnings += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(warnings, "");
}

}  // namespace
