// The game's command line and network script.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/osd.h"
#include "game/app.h"
#include "game/commandline.h"
#include "game/net/netscript.h"
#include "net/playerlist.h"
#include "net/socket.h"
#include "net/transport.h"
#include "sound/config.h"
#include "system/system.h"
#include "system/video.h"
#include "tests/support/logcapture.h"

namespace {

// Runs the command line reader, the network script reader and checker, the player list and the
// video mode commands, and compares what they leave in the program's globals and log with expected
// values. The first three tests walk tables of cases, where a null pointer marks a default or a
// value too long to write in the table. Because results come back through shared globals, the
// command line tests reset them before each case and again at the end. The log capture is started
// just before the calls whose output matters, so earlier output stays out of the comparison.
struct CommandLineCase {
    std::vector<std::string> arguments;  // after the program path
    const char* map;
    const char* netscript;               // null: none
};

TEST(CommandLine, MapNamesAndTheNetOption) {
    const std::string toolong(90, 'm');
    const CommandLineCase cases[] = {
        {{"-net", "script.txt", "mymap"}, "mymap.map", "script.txt"},
        {{"maps/e1.old"}, "maps/e1.old", nullptr},
        {{"mymap", "-net"}, "mymap.map", nullptr},              // -net last: no script
        {{"/NET", "s.txt"}, "vozuzaro.map", "s.txt"},           // either prefix, any case
        {{"-fast", "/x", "first", "second"}, "second.map", nullptr},  // other options ignored; last map wins
        {{}, "vozuzaro.map", nullptr},
        {{"kept", toolong}, "kept.map", nullptr},               // a name too long for mapname is refused
        {{std::string(75, 'n')}, nullptr, nullptr},             // 75 + ".map" fits exactly
    };
    for (const CommandLineCase& c : cases) {
        // A case without a map argument expects this name to survive, so it has to be put back
        // before every run.
        std::strcpy(mapname, "vozuzaro.map");
        netscriptpath = nullptr;
        std::vector<std::string> words = {"halvoric"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        // The pointers lead into the strings of words, so words must be complete before this loop:
        // growing the vector later could move the strings.
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        readcommandline(static_cast<int>(argv.size()), argv.data());
        // Only the 75-letter case has a null map. Its expected name is 75 + 4 = 79 characters, 80
        // bytes with the terminator.
        std::string expectedmap = c.map ? c.map : std::string(75, 'n') + ".map";
        EXPECT_EQ(std::string(mapname), expectedmap) << words.size();
        EXPECT_EQ(netscriptpath ? std::string(netscriptpath) : "", c.netscript ? c.netscript : "");
    }
    // The words of the last case are gone by now, so no pointer to an argument may stay behind for
    // later tests.
    std::strcpy(mapname, "vozuzaro.map");
    netscriptpath = nullptr;
}

// What one run of readcommandline leaves in the option settings.
struct OptionSettings {
    // These defaults equal what resetoptions leaves, so a case names only the settings it changes.
    // For fullscreen, -1 means not given, which differs from the 0 set by -window.
    bool nosound = false, nomusic = false;
    int32_t fullscreen = -1, width = 0, height = 0, resolution = -1;
    std::string record = {};
    // Compares every field, so a case also fails when an option disturbs a setting it does not
    // name.
    bool operator==(const OptionSettings&) const = default;
};

void resetoptions() {
    nosoundoption = nomusicoption = false;
    fullscreenoption = resolutionoption = -1;
    widthoption = heightoption = 0;
    recordpath = nullptr;
    earlymessages[0] = '\0';
}

TEST(CommandLine, OptionsOfTheTableSetTheirSettingsAndOthersGetOneMessage) {
    struct Case {
        std::vector<std::string> arguments;
        OptionSettings settings;
        const char* message;  // "" when none
    };
    const Case cases[] = {
        {{"-nosound", "/NOMUSIC"}, {.nosound = true, .nomusic = true}, ""},
        {{"-fullscreen", "-window"}, {.fullscreen = 0}, ""},  // the last one wins
        {{"-Fullscreen"}, {.fullscreen = 1}, ""},
        {{"-width", "800", "-height", "600", "-res", "9"}, {.width = 800, .height = 600, .resolution = 9}, ""},
        {{"-record", "mine.dem"}, {.record = "mine.dem"}, ""},
        {{"-width", "wide"}, {}, "Option -width needs a number after it; ignored\n"},
        {{"-res"}, {}, "Option -res needs a number after it; ignored\n"},
        {{"-record"}, {}, "Option -record needs a file name after it; ignored\n"},
        {{"-bogus"}, {}, "Unknown option -bogus ignored (halvoric --help lists the options)\n"},
    };
    for (const Case& c : cases) {
        resetoptions();
        std::vector<std::string> words = {"halvoric"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        readcommandline(static_cast<int>(argv.size()), argv.data());
        // The order must follow the fields of OptionSettings. A null recordpath becomes an empty
        // string, since std::string cannot be built from null.
        const OptionSettings got{nosoundoption, nomusicoption, fullscreenoption, widthoption, heightoption,
                                 resolutionoption, recordpath ? recordpath : ""};
        EXPECT_TRUE(got == c.settings) << c.arguments[0];
        // The whole text is compared, so an accepted option must leave no message at all.
        EXPECT_EQ(std::string(earlymessages), c.message) << c.arguments[0];
    }
    resetoptions();
    std::strcpy(mapname, "vozuzaro.map");
}

struct NetScriptCase {
    const char* text;
    bool valid;
    const char* message;  // printed when not valid
    NetRole role;
    // Null stands for the overlong host name, whose expected form is worked out in the loop.
    const char* host;
    int32_t players;
    int32_t port;
};

TEST(NetScript, WordsAndTheirChecks) {
    const std::string longhost(100, 'h');
    // Kept in a named string because the table stores only its c_str() pointer, which must stay
    // valid through the loop.
    const std::string longhostscript = "join " + longhost;
    // A # does not hide the rest of its line: unknown words are passed over one by one, so the
    // join after them still counts.
    const NetScriptCase cases[] = {
        {"host players 1", false, "Net script error: min 2 players in net game allowed\n", NETROLE_HOST, "", 1, 0},
        {"host\nplayers\t4 port 20000", true, nullptr, NETROLE_HOST, "", 4, 20000},
        {"join", false, "Net script error: no host given to join\n", NETROLE_JOIN, "", 0, 0},
        {"players 3 port 5", false, "Net script error: neither 'host' or 'join' specified\n", NETROLE_NONE, "", 3, 5},
        {"# comment words are skipped join server.lan", true, nullptr, NETROLE_JOIN, "server.lan", 0, 0},
        {"HOST players 2", false, "neither 'host' or 'join'", NETROLE_NONE, "", 2, 0},  // words match case-sensitively
        {"host players x", false, "min 2 players", NETROLE_HOST, "", 0, 0},
        {"host players 17", false, "Net script error: max 16 players in net game allowed\n", NETROLE_HOST, "", 17, 0},
        {"host players 16", true, nullptr, NETROLE_HOST, "", 16, 0},
        {longhostscript.c_str(), true, nullptr, NETROLE_JOIN, nullptr, 0, 0},
    };
    std::string directory = makescratchdirectory("netscript");
    for (const NetScriptCase& c : cases) {
        std::string path = directory + "/net.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read. Opening it again replaces the previous case's text.
        std::ofstream(path) << c.text;
        NetScriptRec script;
        // Reading succeeds even for scripts the check later rejects: "host players 1" is read as 1
        // player, and only checknetscript refuses it.
        ASSERT_TRUE(readnetscript(path.c_str(), &script)) << c.text;
        EXPECT_EQ(script.role, c.role) << c.text;
        // The 100-letter host is cut to HOSTNAMELIMIT - 1 characters, leaving one for the
        // terminator, and the script still counts as valid.
        EXPECT_EQ(std::string(script.host), c.host ? c.host : longhost.substr(0, HOSTNAMELIMIT - 1)) << c.text;
        EXPECT_EQ(script.playerswanted, c.players) << c.text;
        EXPECT_EQ(script.port, c.port) << c.text;
        startlogcapture();
        EXPECT_EQ(checknetscript(script), c.valid) << c.text;
        std::string log = finishlogcapture();
        if (c.message) {
            EXPECT_NE(log.find(c.message), std::string::npos) << c.text << ": " << log;
        } else {
            EXPECT_EQ(log, "") << c.text;
        }
    }
    NetScriptRec script;
    EXPECT_FALSE(readnetscript((directory + "/missing.txt").c_str(), &script));
}

// A join that failed has opened the transport; the one-player game closes it again.
TEST(NetScript, OnePlayerListAfterAFailedJoinClosesTheTransport) {
    netport = 0;
    startmultiplayer(true);
    // Without an open transport at this point, the closed state checked below would prove nothing.
    ASSERT_TRUE(networkon);
    ASSERT_GE(netsocket, 0);
    makesingleplayerlist();
    EXPECT_FALSE(networkon);
    EXPECT_EQ(netsocket, -1);
    EXPECT_EQ(playercount, 1);
    EXPECT_EQ(firstplayer, 0);
    EXPECT_EQ(localplayer, 0);
    // Player 0 is both head and tail of the list; -1 ends it.
    EXPECT_EQ(nextplayer[0], -1);
}

TEST(VideoCommands, VidmodeAndRestartvidGoThroughTheModeSwitch) {
    startsystem();
    registergamesymbols();
    bppsetting = 8;
    modefullscreen = 0;
    ASSERT_EQ(changevideomode(320, 240, 8, 0), 0);
    startlogcapture();
    // The command returns 0 even for wrong usage or a failed switch, so the outcome has to be read
    // from the mode variables and the log.
    EXPECT_EQ(OSD_ExecuteLine("vidmode 320 200"), 0);
    EXPECT_EQ(modewidth, 320);
    EXPECT_EQ(modeheight, 200);
    EXPECT_EQ(modedepth, 8) << "the depth stays";
    EXPECT_EQ(OSD_ExecuteLine("vidmode 643 480"), 0);
    EXPECT_EQ(modewidth, 640) << "rounded down by the mode choice";
    EXPECT_EQ(OSD_ExecuteLine("restartvid"), 0);
    EXPECT_EQ(OSD_ExecuteLine("vidmode 1 2 3 4"), 0);
    EXPECT_EQ(OSD_ExecuteLine("vidmode 16"), 0) << "no OpenGL on the dummy display";
    EXPECT_EQ(modewidth, 640) << "a failed switch keeps the previous mode";
    std::string log = finishlogcapture();
    size_t first = log.find("Setting video mode 640x480 (8-bit windowed)\n");
    ASSERT_NE(first, std::string::npos) << log;
    // Searching from first + 1 skips the match already found. The first line comes from "vidmode
    // 643 480", the second from restartvid.
    EXPECT_NE(log.find("Setting video mode 640x480 (8-bit windowed)\n", first + 1), std::string::npos)
        << "restartvid sets the same mode again:\n" << log;
    EXPECT_NE(log.find("vidmode [xdim ydim] [bpp]: immediately change the video mode"), std::string::npos)
        << "four arguments show the usage:\n" << log;
    EXPECT_NE(log.find("vidmode: Mode change failed!\n"), std::string::npos) << log;
    stopsystem();
}

}  // namespace
