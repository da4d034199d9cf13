// The game run as a program on missing, damaged and odd data, each case in a fresh copy of the
// data: what a person sees (exit status, standard output and error, the log) names the file
// and the fault, and no data file is changed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/artwriter.h"
#include "tests/support/gamerun.h"
#include "tests/support/xdisplay.h"
#include "world/mapfile.h"

namespace {

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the caller goes on to start a game on it. Truncation replaces the old content
// whole, and binary mode keeps the bytes as given.
void writefile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void writebytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    writefile(path, std::string(bytes.begin(), bytes.end()));
}

// The data without the group file, so that a loose file removed has no copy anywhere.
void withoutgroup(const std::string& directory) { std::remove((directory + "/stuff.dat").c_str()); }

// Takes the group file away too, so the search comes up empty in both places that the expected
// "missing" messages list.
void removefile(const std::string& directory, const char* name) {
    withoutgroup(directory);
    std::remove((directory + "/" + name).c_str());
}

// The old content is read completely, as an argument, before writefile opens the same path and
// truncates it. A file shorter than `length` keeps its content, since substr stops at the end.
void cutfile(const std::string& directory, const char* name, size_t length) {
    writefile(directory + "/" + name, readwholefile(directory + "/" + name).substr(0, length));
}

// The demo map with wall `wall` pointing at a next point far outside the map.
void breakwallreference(const std::string& directory, int wall) {
    std::string map = readwholefile(directory + "/vozuzaro.map");
    // The sector count is a 16-bit little-endian number right after the header. The casts to
    // uint8_t matter: a plain char of 0x80 or more may be negative, and its sign bits would spoil
    // the OR.
    const int sectors = static_cast<uint8_t>(map[MAPHEADERBYTES]) | static_cast<uint8_t>(map[MAPHEADERBYTES + 1]) << 8;
    // Skips the header, the sector count, the sector records and the wall count, then `wall` whole
    // wall records, and lands on byte 8 of that record, where the next point is stored.
    const size_t at = MAPHEADERBYTES + MAPCOUNTBYTES + sectors * MAPSECTORBYTES + MAPCOUNTBYTES +
                      static_cast<size_t>(wall) * MAPWALLBYTES + 8;
    // Low byte 0xFF and high byte 0x7F make 0x7FFF, that is 32767: positive as a signed 16-bit
    // number, so it can only be refused for being too large.
    map[at] = static_cast<char>(0xFF);
    map[at + 1] = 0x7F;
    writefile(directory + "/vozuzaro.map", map);
}

// Replaces the whole configuration, so a case runs with just the settings it names and none from
// the copied game.cfg.
void setconfig(const std::string& directory, const std::string& text) { writefile(directory + "/game.cfg", text); }

// One row of the table. An empty `prepare` leaves the copied data as it is, and a null
// `runningmark` means that the game must end by itself, except in the case "logdirectory", which
// the test singles out by name.
struct BadDataCase {
    const char* name;
    std::function<void(const std::string&)> prepare;
    std::vector<std::string> arguments;
    const char* runningmark;  // for a game that plays on: what console.txt shows once it runs
    int exitcode;
    std::vector<std::string> out;    // texts standard output must hold
    std::vector<std::string> error;  // texts standard error must hold
    std::vector<std::string> log;    // texts console.txt must hold
};

// The depth is part of the awaited text, so the cases that ask for 7 or 32 bits also show that the
// game really fell back to 8.
constexpr const char* RUNNING = "Setting video mode 640x480 (8-bit windowed)\n";
// As an expectation this means "not checked", not "must be empty": the loops over the expected
// texts simply have nothing to look for.
const std::vector<std::string> NOTHING;

// Works in two passes: the first prepares and starts every game, the second finishes and checks
// them in the same order. The games thus run side by side, and the slow starts overlap instead of
// adding up.
TEST(BadDataRun, EveryFaultIsNamedWithTheRightExitStatusAndNoDataFileChanges) {
    ASSERT_EQ(access(halvoricpath().c_str(), X_OK), 0) << "build the halvoric target first";
    std::vector<BadDataCase> cases = {
        {"bigtile",
         [](const std::string& d) {
             writebytes(d + "/tiles000.art", artfileimage(48, {patterntile(264, 16384, 5)}));
         },
         {}, RUNNING, 0, NOTHING, NOTHING, {"initcache(): Initialized with "}},
        {"nopalette", [](const std::string& d) { removefile(d, "palette.dat"); }, {}, nullptr, 1, NOTHING,
         {"palette.dat: missing (looked in the working directory, ", " and the group files); cannot start"}, NOTHING},
        {"shortpalette", [](const std::string& d) { cutfile(d, "palette.dat", 1000); }, {}, nullptr, 1, NOTHING,
         {"palette.dat: damaged or cut short; cannot start"}, {"ERROR: PALETTE.DAT is damaged or cut short!\n"}},
        {"notables", [](const std::string& d) { removefile(d, "tables.dat"); }, {}, nullptr, 1, NOTHING,
         {"tables.dat: missing (looked in the working directory, ", " and the group files); cannot start"}, NOTHING},
        {"shorttables", [](const std::string& d) { cutfile(d, "tables.dat", 100); }, {}, nullptr, 1, NOTHING,
         {"tables.dat: damaged or cut short; cannot start"}, {"ERROR: TABLES.DAT is cut short!\n"}},
        {"noart", [](const std::string& d) { removefile(d, "tiles000.art"); }, {}, RUNNING, 0, NOTHING,
         {"tiles000.art: missing (looked in the working directory, ", " and the group files); every tile is blank\n"},
         {"tiles000.art: missing"}},
        {"artversion",
         [](const std::string& d) {
             // Only the first byte changes and the tiles behind it stay whole, so the version is
             // the one thing left to refuse.
             std::string art = readwholefile(d + "/tiles000.art");
             art[0] = 2;
             writefile(d + "/tiles000.art", art);
         },
         {}, nullptr, 1, {"loadpics(): Invalid art file version in tiles000.art\n"},
         {"loadpics(): Invalid art file version in tiles000.art; cannot start\n"}, NOTHING},
        {"wallreference", [](const std::string& d) { breakwallreference(d, 201); }, {}, nullptr, 1,
         {"Map vozuzaro.map refused: a reference outside the map in wall 201\nBoard not found\n"}, NOTHING,
         {"Map vozuzaro.map refused: a reference outside the map in wall 201\n"}},
        {"shortmap", [](const std::string& d) { cutfile(d, "vozuzaro.map", 30); }, {}, nullptr, 1,
         {"Map vozuzaro.map refused: ", "Board not found\n"}, NOTHING, NOTHING},
        {"nomap", nullptr, {"nosuch"}, nullptr, 1, {"Map nosuch.map refused: not found (looked in the working directory, ", " and the group files)\nBoard not found\n"},
         NOTHING, NOTHING},
        {"fifomap", [](const std::string& d) { mkfifo((d + "/fifo.map").c_str(), 0644); }, {"fifo.map"}, nullptr, 1,
         {"Map fifo.map refused: not a regular file\nBoard not found\n"}, NOTHING, NOTHING},
        {"directorymap", [](const std::string& d) { mkdir((d + "/room.map").c_str(), 0755); }, {"room"}, nullptr,
         1, {"Map room.map refused: not a regular file\nBoard not found\n"}, NOTHING, NOTHING},
        {"fifonetscript", [](const std::string& d) { mkfifo((d + "/net.txt").c_str(), 0644); }, {"-net", "net.txt"},
         RUNNING, 0, NOTHING, NOTHING, {"Net script net.txt refused: not a regular file\n"}},
        {"directoryconfig",
         [](const std::string& d) {
             // The copied file has to go first, because mkdir fails on a name that already exists.
             std::remove((d + "/game.cfg").c_str());
             mkdir((d + "/game.cfg").c_str(), 0755);
         },
         {}, "Setting video mode", 0, NOTHING, {"Configuration file game.cfg is not a regular file, using defaults.\n"},
         {"Configuration file game.cfg is not a regular file, using defaults.\n"}},
        {"junkconfig", [](const std::string& d) { setconfig(d, "; a comment\n\nhello\nwidth = 3\n=\nzz=\n"); }, {},
         "Setting video mode", 0, NOTHING, {"game.cfg: 4 of 4 lines name no known setting and were ignored.\n"},
         {"game.cfg: 4 of 4 lines name no known setting and were ignored.\n"}},
        {"depth7", [](const std::string& d) { setconfig(d, "resolution = 8\nbpp = 7\n"); }, {}, RUNNING, 0, NOTHING,
         {"game.cfg: bpp = 7 is not a supported depth; using 8\n"},
         {"game.cfg: bpp = 7 is not a supported depth; using 8\n"}},
        {"depth32", [](const std::string& d) { setconfig(d, "resolution = 8\nbpp = 32\n"); }, {}, RUNNING, 0,
         NOTHING, {"game.cfg: bpp = 32 could not be set; using 8\n"}, NOTHING},
        {"logdirectory", [](const std::string& d) { mkdir((d + "/console.txt").c_str(), 0755); }, {}, nullptr, 0,
         NOTHING, {"Cannot write the console log console.txt: Is a directory\n"}, NOTHING},
        {"longmapname", nullptr, {std::string(100, 'm')}, RUNNING, 0, NOTHING,
         {"Map name too long, ignored: " + std::string(100, 'm') + "\n"},
         {"Map name too long, ignored: " + std::string(100, 'm') + "\n"}},
    };
    // The effective user is asked, not the real one, because permission checks on files go by it.
    if (geteuid() != 0) {
        // Root reads every file whatever its mode, so this case only means something for others.
        cases.push_back({"unreadableconfig", [](const std::string& d) { chmod((d + "/game.cfg").c_str(), 0); }, {},
                         RUNNING, 0, NOTHING, {"Configuration file game.cfg cannot be read, using defaults.\n"},
                         NOTHING});
    }

    // What the second pass needs for each case; entry i belongs to case i.
    struct Started {
        std::string directory;
        std::map<std::string, std::string> files;
        pid_t game;
    };
    std::vector<Started> started;
    for (const BadDataCase& c : cases) {
        const std::string directory = copygamedata(c.name);
        if (c.prepare) c.prepare(directory);
        // A braced list is evaluated from left to right, so the files are recorded after `prepare`
        // has damaged them and before the game can touch them. Taking the snapshot later could
        // hide a change made by the game.
        started.push_back({directory, directoryfiles(directory), startgame(directory, c.arguments)});
        ASSERT_GT(started.back().game, 0);
    }
    for (size_t i = 0; i < cases.size(); i++) {
        const BadDataCase& c = cases[i];
        const Started& s = started[i];
        // A game that plays on gets its quit request once it runs; the log-less one once it spoke.
        const bool playson = c.runningmark || std::string(c.name) == "logdirectory";
        if (c.runningmark) waitfortext(s.directory + "/console.txt", c.runningmark, SLOWDEADLINE);
        // Here console.txt is a directory and can't show any text, so the sign of life is the
        // expected message on standard error, captured beside the data directory.
        if (!c.runningmark && playson) waitfortext(s.directory + "/../err.txt", c.error[0], SLOWDEADLINE);
        // A game that plays on has already shown its mark and gets no more time of its own; one
        // that must stop by itself gets the full deadline. `run.ended` is checked against this
        // below.
        const GameRunRec run = finishgame(s.game, s.directory, playson ? 0 : SLOWDEADLINE);
        // Put together before the first check, so that a failure at any of them shows all three
        // texts.
        const std::string seen = "--- stdout\n" + run.out + "--- stderr\n" + run.error + "--- console.txt\n" + run.log;
        ASSERT_NE(run.status, -1) << c.name << ": did not end\n" << seen;
        EXPECT_EQ(run.ended, !playson) << c.name << "\n" << seen;
        // An exit status can only be read from a process that exited, so death by a signal has to
        // be ruled out before WEXITSTATUS.
        ASSERT_TRUE(WIFEXITED(run.status)) << c.name << ": ended by signal " << WTERMSIG(run.status) << "\n" << seen;
        EXPECT_EQ(WEXITSTATUS(run.status), c.exitcode) << c.name << "\n" << seen;
        // Each text may stand anywhere and other output is allowed around it. That is why some
        // messages are split in two, leaving out the directory in their middle.
        for (const std::string& text : c.out) EXPECT_NE(run.out.find(text), std::string::npos) << c.name << ": " << text << "\n" << seen;
        for (const std::string& text : c.error)
            EXPECT_NE(run.error.find(text), std::string::npos) << c.name << ": " << text << "\n" << seen;
        for (const std::string& text : c.log) EXPECT_NE(run.log.find(text), std::string::npos) << c.name << ": " << text << "\n" << seen;
        // Nobody at a terminal is shown the cache's entry table, and nothing says all is locked up.
        EXPECT_EQ(run.out.find("ptr: 0x"), std::string::npos) << c.name << "\n" << seen;
        // The search minds upper and lower case, so the "initcache()" line that one case expects
        // doesn't trip it.
        EXPECT_EQ((run.out + run.error + run.log).find("CACHE"), std::string::npos) << c.name << "\n" << seen;
        std::map<std::string, std::string> after = directoryfiles(s.directory);
        // The log is the one file the game may write, so it is left out on both sides; erasing a
        // name that isn't there does nothing.
        after.erase("console.txt");
        std::map<std::string, std::string> before = s.files;
        before.erase("console.txt");
        // Names are compared as well as contents, so a file added or removed fails too. Inside
        // EXPECT_TRUE the maps are not printed, which would flood the report with file contents.
        EXPECT_TRUE(after == before) << c.name << ": a data file changed";
    }
}

}  // namespace
