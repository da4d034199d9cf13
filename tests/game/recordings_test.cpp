// Recorded games: the file format refuses damage, and the regression suite of recordings on the
// demo level reproduces its stored world hashes tick by tick through the real game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/demo/demofile.h"
#include "game/demo/hashlog.h"
#include "game/save/savefile.h"
#include "game/worldhash.h"
#include "pictures/crc32.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordedworld.h"
#include "tests/support/recordingscripts.h"
#include "tests/support/xdisplay.h"

namespace {

// TORVEX_HALVORIC names another build of the game to hold to the same hashes (a clang build, say).
const std::string HALVORIC = std::getenv("TORVEX_HALVORIC") ? std::getenv("TORVEX_HALVORIC")
                                                            : std::string(TORVEX_TEST_OUTPUT_DIR) + "/../halvoric";
// The name goes into the header of recordings made here as well as into the path of the map file.
// The refusal text expected for changed contents spells it out again, so a renamed map has to
// change there too.
const char* const DEMOMAP = "vozuzaro.map";

std::string datafile(const char* name) { return std::string(TORVEX_DATA_DIR) + "/" + name; }

// Checksum of the whole map file as it lies on disk. Recordings made here carry it in their
// header, so any edit to the map gives scripted recordings a new value, while stored ones keep the
// one they were made with.
uint32_t demomapcrc() {
    const std::string bytes = readwholefile(datafile(DEMOMAP));
    return crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A directory where the game finds the default data (linked, not copied) and writes its log.
std::string gamedirectory(const char* purpose) {
    const std::string directory = makescratchdirectory(purpose);
    DIR* data = opendir(TORVEX_DATA_DIR);
    if (!data) return directory;
    while (dirent* entry = readdir(data)) {
        const std::string name = entry->d_name;
        // A link to console.txt would send whatever a run writes under that name through to the
        // shared data directory.
        if (name == "." || name == ".." || name == "console.txt") continue;
        const std::string link = directory + "/" + name;
        // An entry left from an earlier use of the directory would make symlink fail with EEXIST
        // and end the loop. Usually there is nothing to remove, so the result is ignored.
        unlink(link.c_str());
        if (symlink(datafile(name.c_str()).c_str(), link.c_str()) != 0) break;
    }
    closedir(data);
    return directory;
}

// The stream is a temporary, flushed and closed at the end of the statement, so a process started
// right afterwards reads the complete file.
void writefile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none. A last
// line without its newline still counts.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

// Which parts differ between two hash lines, by the part bytes after the whole hash.
std::string differingparts(const std::string& expected, const std::string& actual) {
    std::string parts;
    for (int part = 0; part < WORLDPARTCOUNT; part++) {
        // A line begins with 16 hash characters and one separator, then has two characters for
        // each part: part 0 sits at 17 and 18, part 3 at 23 and 24.
        const size_t at = 17 + 2 * static_cast<size_t>(part);
        // A part that either line is too short to hold counts as different. The length tests come
        // first because compare throws when its start lies beyond the end of the string.
        if (expected.size() < at + 2 || actual.size() < at + 2 || expected.compare(at, 2, actual, at, 2) != 0)
            parts += std::string(parts.empty() ? "" : ", ") + worldpartname(part);
    }
    // Callers pass lines already known to differ, so when all the parts agree the difference must
    // lie outside them.
    return parts.empty() ? "the whole hash only" : parts;
}

std::string storedhashes(const char* name) {
    return readwholefile(std::string(TORVEX_SOURCE_DIR) + "/tests/recordings/" + name + ".hashes");
}

// Runs recorded ticks in this process up to tick `until`, each against its stored line; false
// after the first that differs, which is reported.
bool playto(const char* name, int until, const std::vector<std::string>& expected) {
    // The position is tested first, so no tick past `until` is run. The loop also ends when the
    // moves run out, and that still returns true; a caller that needs the full length has to check
    // the position itself.
    while (recordedposition() < until && runrecordedtick()) {
        // Read after the tick has run, the position is the number of ticks played: after the first
        // it is 1, which belongs to expected[0].
        const size_t tick = static_cast<size_t>(recordedposition());
        const std::string actual = worldhashline();
        if (tick <= expected.size() && actual == expected[tick - 1]) continue;
        ADD_FAILURE() << name << ": the world first differs after tick " << tick << " in "
                      << (tick <= expected.size() ? differingparts(expected[tick - 1], actual) : "a tick beyond the list")
                      << "\n  stored " << (tick <= expected.size() ? expected[tick - 1] : "") << "\n  now    " << actual;
        return false;
    }
    return true;
}

// A started run and the directory that holds its recording, its hash list and its output. The
// tests read the last two once finish() has returned.
struct TimedRun {
    std::string directory;
    pid_t pid;
};

// Returns as soon as the process is started, so callers can start several runs and wait for them
// afterwards. Each run must be handed to finish() before its files are read.
TimedRun starttimedemo(const char* purpose, const std::vector<uint8_t>& recording) {
    TimedRun run{gamedirectory(purpose), -1};
    writefile(run.directory + "/run.hvd", recording);
    // SDL's dummy drivers let the run do without a display or a sound device.
    run.pid = spawnprocess({HALVORIC, "-timedemo", run.directory + "/run.hvd", "-nodraw", "-hashes",
                            run.directory + "/hashes.txt"},
                           {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, run.directory,
                           run.directory + "/output.txt");
    return run;
}

// Waits for the run; its exit status, or -1 when it did not end in time.
int finish(const TimedRun& run) {
    const int status = waitforprocess(run.pid, SLOWDEADLINE);
    // A run ended by a signal gives -1 as well, so a crash cannot be mistaken for exit status 1,
    // which the refusal test expects.
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(RecordedGames, EverySingleByteChangeIsRefused) {
    const RecordingScript script{"small", RECORD_RANDOM, 2, 10, 5};
    const std::vector<uint8_t> file = recordingfile(script, DEMOMAP, 1234);
    DemoHeader header{};
    std::vector<MoveRec> moves;
    std::string error;
    ASSERT_TRUE(decodedemo(file.data(), file.size(), header, moves, error)) << error;
    EXPECT_EQ(header.playercount, 2);
    EXPECT_EQ(header.tickcount, 10);
    EXPECT_EQ(header.mapcrc, 1234u);
    EXPECT_STREQ(header.mapname, DEMOMAP);
    const std::vector<MoveRec> expected = recordingmoves(script);
    ASSERT_EQ(moves.size(), expected.size());
    // Compared byte by byte, so every field of a move counts without being named here.
    for (size_t i = 0; i < moves.size(); i++) EXPECT_EQ(std::memcmp(&moves[i], &expected[i], sizeof(MoveRec)), 0);

    for (size_t at = 0; at < file.size(); at++) {
        std::vector<uint8_t> changed = file;
        // The mask runs from 1 to 255 and is never 0, so the byte really changes: byte 0 is xored
        // with 1, byte 254 with 255, byte 255 with 1 again.
        changed[at] ^= static_cast<uint8_t>(1 + at % 255);
        EXPECT_FALSE(decodedemo(changed.data(), changed.size(), header, moves, error)) << "byte " << at;
    }
    // Starts with the empty file and stays below the full length, which would be accepted.
    for (size_t length = 0; length < file.size(); length += 7)
        EXPECT_FALSE(decodedemo(file.data(), length, header, moves, error)) << "cut to " << length;
}

TEST(RecordedGames, TheGameRefusesDamagedAndForeignRecordingsWithAMessage) {
    const RecordingScript script{"small", RECORD_WALK, 1, 50, 9};
    std::vector<uint8_t> truncated = recordingfile(script, DEMOMAP, demomapcrc());
    truncated.resize(truncated.size() - 10);
    std::vector<uint8_t> flipped = recordingfile(script, DEMOMAP, demomapcrc());
    // One flipped bit leaves the length as it was, so this case has to be caught by the checksum
    // and not as a cut file.
    flipped[100] ^= 4;
    // The first two cases are damaged files. The last two are intact and differ only in the map
    // name or in one bit of the map checksum, so they must get past the damage checks and be
    // refused for their map.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    } cases[] = {
        {"cut", truncated, "cut short"},
        {"flipped", flipped, "a checksum that does not match"},
        {"othermap", recordingfile(script, "elsewhere.map", demomapcrc()), "it was recorded on elsewhere.map"},
        {"othercontents", recordingfile(script, DEMOMAP, demomapcrc() ^ 1), "it was recorded on another version of vozuzaro.map"},
    };
    std::vector<TimedRun> runs;
    for (const Case& c : cases) runs.push_back(starttimedemo(c.name, c.file));
    for (size_t i = 0; i < runs.size(); i++) {
        EXPECT_EQ(finish(runs[i]), 1) << cases[i].name;
        const std::string output = readwholefile(runs[i].directory + "/output.txt");
        EXPECT_NE(output.find(std::string("run.hvd refused: ") + cases[i].reason), std::string::npos)
            << cases[i].name << ": " << output;
    }
}

TEST(RecordedGames, ARecordedPlayEndsInTheHashItsTimedRunPrints) {
    const std::string directory = gamedirectory("record");
    const pid_t game = spawnprocess({HALVORIC, "-record", directory + "/made.hvd", "-hashes", directory + "/play.txt"},
                                    {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, directory,
                                    directory + "/output.txt");
    // This must hold before the kill below: a pid of -1 would send the signal to every process the
    // user may signal, and 0 to the test's own process group.
    ASSERT_GT(game, 0);
    // Let the game run some ticks, then ask it to quit as a closed window would.
    for (int tenth = 0; tenth < 10 * SLOWDEADLINE && lines(readwholefile(directory + "/play.txt")).size() < 40; tenth++)
        usleep(100000);
    kill(game, SIGTERM);
    const int status = waitforprocess(game, SLOWDEADLINE);
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << readwholefile(directory + "/output.txt");
    // Read again after the exit, because the game goes on ticking between the last look and its
    // quit. The replay is measured against this final count.
    const std::vector<std::string> played = lines(readwholefile(directory + "/play.txt"));
    ASSERT_GE(played.size(), 40u);

    // Only the bytes of the recording pass to the second run, which gets a directory of its own
    // and so cannot lean on other files the first one left.
    const std::string recording = readwholefile(directory + "/made.hvd");
    const TimedRun run = starttimedemo("replayed", std::vector<uint8_t>(recording.begin(), recording.end()));
    ASSERT_EQ(finish(run), 0) << readwholefile(run.directory + "/output.txt");
    const std::string output = readwholefile(run.directory + "/output.txt");
    EXPECT_NE(output.find("timedemo: " + std::to_string(played.size()) + " ticks"), std::string::npos) << output;
    // The first 16 characters of a hash line are the whole hash; the parts after them are not in
    // the printed text. The list holds at least 40 lines here, so back() is valid.
    EXPECT_NE(output.find("world hash " + played.back().substr(0, 16)), std::string::npos) << output;
    EXPECT_EQ(readwholefile(run.directory + "/hashes.txt"), readwholefile(directory + "/play.txt"));
}

// The suite: every recording's per-tick hashes against tests/recordings/<name>.hashes, the
// scripted ones made here and the stored ones read from tests/recordings/<name>.hvd. With
// TORVEX_REHASH set, the stored lists are written anew instead (scripts/rehash.sh).
TEST(RecordedGames, EveryRecordingReproducesItsStoredHashes) {
    // Being set is enough: even an empty value or "0" turns rehashing on.
    const bool rehash = std::getenv("TORVEX_REHASH") != nullptr;
    const uint32_t mapcrc = demomapcrc();
    // `ticks` is the number of hash lines the run must produce, taken from the script or from the
    // header of the stored file.
    struct Entry {
        std::string name;
        std::vector<uint8_t> file;
        int32_t ticks;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < RECORDINGSCRIPTCOUNT; i++)
        entries.push_back({RECORDINGSCRIPTS[i].name, recordingfile(RECORDINGSCRIPTS[i], DEMOMAP, mapcrc),
                           RECORDINGSCRIPTS[i].ticks});
    for (int i = 0; i < STOREDRECORDINGCOUNT; i++) {
        const std::string bytes = readwholefile(std::string(TORVEX_SOURCE_DIR) + "/tests/recordings/" +
                                                STOREDRECORDINGS[i] + ".hvd");
        DemoHeader header{};
        std::vector<MoveRec> moves;
        std::string error;
        const std::vector<uint8_t> file(bytes.begin(), bytes.end());
        // Decoded here for the tick count and for a clear message when the file is damaged. The
        // game gets the original bytes and decodes them itself.
        ASSERT_TRUE(decodedemo(file.data(), file.size(), header, moves, error)) << STOREDRECORDINGS[i] << ": " << error;
        entries.push_back({STOREDRECORDINGS[i], file, header.tickcount});
    }
    std::vector<TimedRun> runs;
    for (const Entry& entry : entries) runs.push_back(starttimedemo(entry.name.c_str(), entry.file));
    for (size_t i = 0; i < entries.size(); i++) {
        const Entry& entry = entries[i];
        ASSERT_EQ(finish(runs[i]), 0) << entry.name << ": " << readwholefile(runs[i].directory + "/output.txt")
                                      << "(a stored recording made on another version of the map is made anew by "
                                         "scripts/rehash.sh)";
        const std::string actualtext = readwholefile(runs[i].directory + "/hashes.txt");
        const std::string stored = std::string(TORVEX_SOURCE_DIR) + "/tests/recordings/" + entry.name + ".hashes";
        // In this mode a run only has to exit with 0; its list replaces the stored one without any
        // comparison.
        if (rehash) {
            std::ofstream(stored, std::ios::binary) << actualtext;
            continue;
        }
        const std::vector<std::string> actual = lines(actualtext);
        const std::vector<std::string> expected = lines(readwholefile(stored));
        // Together with the next check this makes both lists the same length, so one index serves
        // both in the loop below.
        ASSERT_EQ(actual.size(), static_cast<size_t>(entry.ticks)) << entry.name;
        ASSERT_EQ(expected.size(), actual.size()) << entry.name << ": no stored hash list at " << stored
                                                  << " (scripts/rehash.sh writes them)";
        for (size_t tick = 0; tick < actual.size(); tick++) {
            if (actual[tick] == expected[tick]) continue;
            ADD_FAILURE() << entry.name << ": the world first differs after tick " << tick + 1 << " in "
                          << differingparts(expected[tick], actual[tick]) << "\n  stored " << expected[tick]
                          << "\n  now    " << actual[tick]
                          << "\n(when the change is meant to alter the world, scripts/rehash.sh records the lists anew)";
            // Once a world has diverged, later ticks differ as a consequence, so only the first is
            // reported. The other recordings are still compared.
            break;
        }
    }
}

// Saving and loading in the middle of a recorded game: the loaded world is the one saved, and
// the moves played again from there give the stored hashes once more.
TEST(RecordedGames, AGameSavedAndLoadedMidRunGoesOnAsItsRecordingSays) {
    int checked = 0;
    for (int i = 0; i < RECORDINGSCRIPTCOUNT; i++) {
        const RecordingScript& script = RECORDINGSCRIPTS[i];
        // A script without a positive `saveat` does not save and is left to the other tests.
        if (script.saveat <= 0) continue;
        checked++;
        const std::vector<std::string> expected = lines(storedhashes(script.name));
        // Also keeps the lookup of the line for `saveat` inside the list.
        ASSERT_EQ(expected.size(), static_cast<size_t>(script.ticks)) << script.name;
        ASSERT_NO_FATAL_FAILURE(startrecordedworld(script.players, recordingmoves(script)));
        // The save functions take no path, so the current directory is moved to a scratch one
        // before they are called.
        ASSERT_EQ(chdir(makescratchdirectory(script.name).c_str()), 0);
        if (!playto(script.name, script.saveat, expected)) continue;
        ASSERT_EQ(writesavefile(), 0) << script.name;
        // Playing on moves the world away from the saved state, so the load has something to undo.
        // These ticks are checked too, which shows that saving did not disturb the game.
        if (!playto(script.name, script.loadat, expected)) continue;
        ASSERT_EQ(readsavefile(), 0) << script.name;
        const std::string loaded = worldhashline();
        // Ticks count from 1 and the list from 0: a save after tick 30 is compared with
        // expected[29].
        const std::string& saved = expected[static_cast<size_t>(script.saveat) - 1];
        if (loaded != saved) {
            ADD_FAILURE() << script.name << ": the game loaded after tick " << script.loadat
                          << " is not the one saved after tick " << script.saveat << " in "
                          << differingparts(saved, loaded) << "\n  saved  " << saved << "\n  loaded " << loaded;
            continue;
        }
        // The moves have to go back along with the world. With a save after tick 100 and a load
        // after tick 150, the next tick must use the move of tick 101 and be compared with its
        // line, not with that of tick 151.
        setrecordedposition(script.saveat);
        playto(script.name, script.ticks, expected);
        // playto() also succeeds when the moves end early, so reaching the last tick is checked
        // separately.
        EXPECT_EQ(recordedposition(), script.ticks) << script.name;
    }
    // Without this the test would pass when no script saves, having compared nothing.
    EXPECT_GT(checked, 0) << "no recording saves and loads";
}
