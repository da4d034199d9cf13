// Where data and settings are looked for: the working directory first, then the executable's
// directory, an installed copy, the XDG data directories and the system's games folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/groupfiles.h"
#include "resources/searchpath.h"
#include "system/paths.h"
#include "tests/support/gamerun.h"
#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

namespace {

// Sets an environment variable for as long as it lives.
class EnvironmentSetting {
public:
    // A null value removes the variable for the object's lifetime. The old text is copied into a
    // std::string before setenv runs, because the pointer from getenv may go stale once the
    // environment changes.
    EnvironmentSetting(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        // Kept apart from the text so that a variable set to an empty string is put back as empty,
        // and one that was not set is removed again.
        hadvalue = old != nullptr;
        if (old) previous = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Objects of one scope are destroyed in reverse order, so nested settings of the same variable
    // unwind to the first value.
    ~EnvironmentSetting() {
        if (hadvalue) setenv(name, previous.c_str(), 1);
        else unsetenv(name);
    }

private:
    // Only the pointer is held and the destructor uses it again, so the name must outlive the
    // object. The callers here pass string literals.
    const char* name;
    bool hadvalue;
    std::string previous;
};

// Returns at most 63 bytes. A resource that cannot be opened and an empty one both give "", so the
// probe files always have some text in them.
std::string readresourcetext(const char* name) {
    const int handle = openresource(name, 0);
    if (handle < 0) return "";
    // The zero fill and the one byte held back from the read leave a terminator after the text,
    // even when the file fills the buffer.
    char text[64] = {};
    readresource(handle, text, sizeof text - 1);
    closeresource(handle);
    return text;
}

// Every candidate holds a probe file naming its own index. Reading the probe and then deleting it
// uncovers the next candidate, so the loop walks the whole search order one step at a time.
TEST(DataPaths, EachCandidateIsSearchedInOrderAfterTheWorkingDirectory) {
    const std::string root = makescratchdirectory("datapaths");
    const std::vector<std::string> candidates = {
        root + "/work",                          // the working directory
        root + "/prefix/bin",                    // beside the executable
        root + "/prefix/share/games/halvoric",   // the installed copy
        root + "/user/halvoric",                 // XDG_DATA_HOME: the user's data and saves
        root + "/xdgfirst/halvoric",             // XDG_DATA_DIRS, in order
        root + "/xdgsecond/halvoric",
    };
    for (const std::string& directory : candidates) std::filesystem::create_directories(directory);
    for (size_t i = 0; i < candidates.size(); i++)
        std::ofstream(candidates[i] + "/probe.txt") << "candidate " << i;

    // The working directory belongs to the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(candidates[0].c_str()), 0);
    // The relative entry sits between two absolute ones. The expected list goes from candidates[4]
    // straight to candidates[5], so it must be skipped without ending the walk through the
    // variable.
    const std::string xdgdirs = root + "/xdgfirst:relative/ignored:" + root + "/xdgsecond";
    EnvironmentSetting dirs("XDG_DATA_DIRS", xdgdirs.c_str());
    const std::string userdata = root + "/user";
    EnvironmentSetting home("XDG_DATA_HOME", userdata.c_str());
    // The search list is global. Directories left by an earlier test would otherwise show up in
    // the description and answer the probes.
    clearsearchdirectories();
    // The executable's directory is passed with a trailing slash, while the expected text has
    // none. The installed copy is derived from it: prefix/bin leads to
    // prefix/share/games/halvoric.
    adddatadirectories("halvoric", (root + "/prefix/bin/").c_str());

    char places[2048];
    describesearch(places, sizeof places);
    // The system folder comes last and is only described. The test writes no probe there.
    const std::string expectedplaces = "the working directory, " + candidates[1] + ", " + candidates[2] + ", " +
                                       candidates[3] + ", " + candidates[4] + ", " + candidates[5] +
                                       ", /usr/share/games/halvoric";
    EXPECT_EQ(std::string(places), expectedplaces);
    for (size_t i = 0; i < candidates.size(); i++) {
        EXPECT_EQ(readresourcetext("probe.txt"), "candidate " + std::to_string(i));
        std::filesystem::remove(candidates[i] + "/probe.txt");
    }
    EXPECT_EQ(readresourcetext("probe.txt"), "");
    // A directory in front never hides the file behind it.
    std::filesystem::create_directory(candidates[0] + "/probe.txt");
    // candidates[4] is the fifth place searched, so the lookup has to pass over the directory
    // named probe.txt and keep going through several places without the file.
    std::ofstream(candidates[4] + "/probe.txt") << "behind";
    EXPECT_EQ(readresourcetext("probe.txt"), "behind");

    clearsearchdirectories();
    ASSERT_EQ(chdir(previous), 0);
}

TEST(DataPaths, UserDirectoriesFollowTheXdgVariablesOrHome) {
    struct Case {
        const char* config;
        const char* data;
        const char* home;
        const char* expectedconfig;
        const char* expecteddata;
    };
    // A name that does not fit the caller's buffer is no directory, not a shorter one.
    const std::string toolong = "/" + std::string(250, 'a');
    // A null stands for an unset variable. The long name has 251 characters and "/halvoric" adds
    // 9, which makes 260 and exceeds the 256-byte buffer. A relative or empty XDG value counts as
    // unset and falls back to HOME, and without HOME there is no directory at all.
    const Case cases[] = {
        {"/c", "/d", "/h", "/c/halvoric", "/d/halvoric"},
        {toolong.c_str(), toolong.c_str(), "/h", "", ""},
        {nullptr, nullptr, "/h", "/h/.config/halvoric", "/h/.local/share/halvoric"},
        {"relative", "", "/h", "/h/.config/halvoric", "/h/.local/share/halvoric"},
        {nullptr, nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // The three settings last for one pass of the loop, so each case starts from the real
        // environment and not from the case before it.
        EnvironmentSetting config("XDG_CONFIG_HOME", c.config), data("XDG_DATA_HOME", c.data), home("HOME", c.home);
        // The buffer is not initialised, so the functions must write an empty string when they
        // find no directory. Otherwise the comparison would read leftover bytes.
        char path[256];
        userconfigdirectory("halvoric", path, sizeof path);
        EXPECT_EQ(std::string(path), c.expectedconfig);
        userdatadirectory("halvoric", path, sizeof path);
        EXPECT_EQ(std::string(path), c.expecteddata);
    }
}

TEST(DataPaths, TheGameReadsItsSettingsFromTheUserConfigDirectoryWhenTheWorkingDirectoryHasNone) {
    const std::string directory = copygamedata("usersettings");
    // The copied game data may bring its own game.cfg, which would be found first in the working
    // directory and hide the one under test.
    std::remove((directory + "/game.cfg").c_str());
    const std::string config = directory + "/../config";
    std::filesystem::create_directories(config + "/halvoric");
    // The depth of 7 is wrong on purpose: the complaint about it shows that the values were
    // parsed, not just that the file was found.
    std::ofstream(config + "/halvoric/game.cfg") << "resolution = 8\nbpp = 7\n";
    const pid_t game = startgame(directory, {}, {"XDG_CONFIG_HOME=" + config});
    // The settings are read before the video mode is set, so once this text appears the messages
    // checked below have been produced.
    waitfortext(directory + "/console.txt", "Setting video mode", SLOWDEADLINE);
    const GameRunRec run = finishgame(game, directory, 0);
    EXPECT_NE(run.log.find("Settings read from " + config + "/halvoric/game.cfg\n"), std::string::npos) << run.log;
    EXPECT_NE(run.error.find("game.cfg: bpp = 7 is not a supported depth; using 8"), std::string::npos) << run.error;
    EXPECT_EQ(run.log.find("Configuration file not found"), std::string::npos) << run.log;
}

}  // namespace
