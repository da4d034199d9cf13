// The sound as the game runs it: through SDL's disk driver the game writes its music, and its
// weapons and the demo level's doors are heard; with no audio device the game and every sound call go on in
// silence; the start-up report names SDL's driver and holds the rate to its range.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/effects/movers.h"
#include "game/effects/usesector.h"
#include "game/interpolation.h"
#include "game/loop.h"
#include "geometry/random.h"
#include "pictures/crc32.h"
#include "resources/groupfiles.h"
#include "sound/device.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/playsound.h"
#include "sound/sound.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingscripts.h"
#include "tests/support/soundharness.h"
#include "tests/support/xdisplay.h"
#include "world/mapfile.h"
#include "world/records.h"

namespace {

// Sets an environment variable for the scope of a test.
struct ScopedVariable {
    ScopedVariable(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        hadvalue = old != nullptr;
        if (hadvalue) previous = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (hadvalue) setenv(name, previous.c_str(), 1);
        else unsetenv(name);
    }
    const char* name;
    bool hadvalue;
    std::string previous;
};

TEST(SoundStart, WithoutADeviceTheSoundStaysOffAndEveryCallIsSilent) {
    const ScopedVariable driver("SDL_AUDIODRIVER", "nosuchdriver");
    startlogcapture();
    soundstart(0, 1, 22050);
    EXPECT_FALSE(soundon);
    playsound("hurt", 4096, 256);
    playsoundmix("getstuff", 4096, 63, 63);
    musicopen("neatsong.ogg");
    musicplay();
    musicupdate();
    musicstop();
    EXPECT_FALSE(musicplaying);
    soundstop();
    const std::string log = finishlogcapture();
    EXPECT_NE(log.find("Initializing Torvex sound over SDL audio...\n  Linked version: Torvex sound 1.00, SDL "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("  Library version: SDL "), std::string::npos) << log;
    EXPECT_NE(log.find("  ... Failure: Error initializing output device: "), std::string::npos) << log;
    EXPECT_NE(log.find("Using SDL \"No Sound\" output driver\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Loaded 0 waves\n"), std::string::npos) << log;
}

TEST(SoundStart, TheRateIsHeldToItsRangeAndTheDriverNamed) {
    const std::pair<int32_t, int32_t> cases[] = {{100, 6000}, {96000, 48000}, {11025, 11025}};
    for (const auto& [asked, used] : cases) {
        startlogcapture();
        ASSERT_TRUE(startsoundharness(asked, false, {{"OTHER.DAT", {1}}}));
        EXPECT_EQ(mixrate, used);
        soundstart(0, 0, 8000);  // already on: nothing changes
        EXPECT_EQ(mixrate, used);
        stopsoundharness();
        const std::string log = finishlogcapture();
        EXPECT_NE(log.find("  Samplerate: " + std::to_string(used) + " hz\n  ... Success\n"), std::string::npos) << log;
        EXPECT_NE(log.find("Using SDL \"dummy\" output driver\n"), std::string::npos) << log;
    }
}

#ifdef TORVEX_DATA_DIR

const std::string HALVORIC = std::string(TORVEX_TEST_OUTPUT_DIR) + "/../halvoric";
constexpr int32_t DISKRATE = 22050;

// The loudness of every tenth of a second of the 16-bit stereo recording.
std::vector<double> loudness(const std::string& raw) {
    std::vector<double> tenths;
    const size_t frames = raw.size() / 4, window = DISKRATE / 10;
    const auto* samples = reinterpret_cast<const int16_t*>(raw.data());
    for (size_t first = 0; first + window <= frames; first += window) {
        double sum = 0;
        for (size_t i = first; i < first + window; i++) sum += static_cast<double>(samples[2 * i]) * samples[2 * i];
        tenths.push_back(std::sqrt(sum / window));
    }
    return tenths;
}

// A scratch directory where the game finds the default data, with settings of its own.
std::string gamedirectory(const char* purpose, const char* settings) {
    const std::string directory = makescratchdirectory(purpose);
    DIR* data = opendir(TORVEX_DATA_DIR);
    if (data == nullptr) return directory;
    while (dirent* entry = readdir(data)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "console.txt" || name == "game.cfg") continue;
        if (symlink((std::string(TORVEX_DATA_DIR) + "/" + name).c_str(), (directory + "/" + name).c_str()) != 0) break;
    }
    closedir(data);
    std::ofstream(directory + "/game.cfg") << settings;
    return directory;
}

// Plays the recording of `script` in the game at its own pace with `settings`, recording the
// output through the disk driver for `seconds`; returns the loudness of every tenth of a second
// and leaves the game's console log in `log`.
std::vector<double> recordedgameaudio(const RecordingScript& script, const char* settings, int seconds,
                                      std::string& log) {
    const std::string directory = gamedirectory(script.name, settings);
    const std::string map = readwholefile(std::string(TORVEX_DATA_DIR) + "/vozuzaro.map");
    const std::vector<uint8_t> recording =
        recordingfile(script, "vozuzaro.map", crc32(reinterpret_cast<const uint8_t*>(map.data()), map.size()));
    std::ofstream(directory + "/run.hvd", std::ios::binary)
        .write(reinterpret_cast<const char*>(recording.data()), static_cast<std::streamsize>(recording.size()));
    const std::string raw = directory + "/audio.raw";
    const pid_t game = spawnprocess({HALVORIC, "-playdemo", "run.hvd"},
                                    {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw},
                                    directory, directory + "/output.txt");
    if (game <= 0) return {};
    // The disk driver writes at the pace of a real device.
    const size_t wanted = static_cast<size_t>(seconds) * DISKRATE * 4;
    for (int i = 0; i < 20 * (SLOWDEADLINE + seconds) && readwholefile(raw).size() < wanted; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(game, SIGTERM);
    const int status = waitforprocess(game, SLOWDEADLINE);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    log = readwholefile(directory + "/console.txt");
    return loudness(readwholefile(raw));
}

const RecordingScript& recordingscript(RecordingStyle style) {
    for (int i = 0; i < RECORDINGSCRIPTCOUNT; i++)
        if (RECORDINGSCRIPTS[i].style == style && RECORDINGSCRIPTS[i].players == 1) return RECORDINGSCRIPTS[i];
    return RECORDINGSCRIPTS[0];
}

TEST(SoundInTheGame, TheMusicPlaysOnThroughTheDiskDriver) {
    std::string log;
    // Six seconds, twice what the music buffer holds, so that music not kept supplied falls silent.
    const std::vector<double> tenths =
        recordedgameaudio(recordingscript(RECORD_STILL), "music = 1\nsamplerate = 4\nresolution = 0\n", 6, log);
    ASSERT_GE(tenths.size(), 60u);
    // The music starts before the level loads, so after the first second every half second is heard
    // (a tenth may fall between the notes of a quiet bar).
    for (size_t half = 2; half < tenths.size() / 5; half++) {
        double energy = 0;
        for (size_t i = 5 * half; i < 5 * half + 5; i++) energy += tenths[i] * tenths[i];
        EXPECT_GT(std::sqrt(energy / 5), 300.0) << half;
    }
    EXPECT_NE(log.find("Using SDL \"disk\" output driver\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Loaded 26 waves\n"), std::string::npos) << log;
}

TEST(SoundInTheGame, WeaponsFiringAreHeardThroughTheDiskDriver) {
    std::string log;
    const std::vector<double> tenths =
        recordedgameaudio(recordingscript(RECORD_COMBAT), "music = 0\nsamplerate = 4\nresolution = 0\n", 10, log);
    ASSERT_GE(tenths.size(), 100u);
    int audible = 0;
    std::string profile;
    for (double level : tenths) {
        audible += level > 1000.0 ? 1 : 0;
        profile += std::to_string(static_cast<int>(level)) + " ";
    }
    // The recording opens fire within its first second of play; the device is recorded for ten
    // seconds since it starts before the level loads, which can take seconds on a busy machine.
    EXPECT_GE(audible, 5) << profile;
}

TEST(SoundInTheGame, DoorsOfTheDemoLevelAreHeardThroughTheDiskDriver) {
    const std::string directory = makescratchdirectory("diskdoors");
    const std::string raw = directory + "/audio.raw";
    const ScopedVariable driver("SDL_AUDIODRIVER", "disk");
    const ScopedVariable file("SDL_DISKAUDIOFILE", raw.c_str());
    ASSERT_GE(addgroupfile((std::string(TORVEX_DATA_DIR) + "/stuff.dat").c_str()), 0);
    soundstart(0, 0, DISKRATE);
    ASSERT_TRUE(soundon);
    MapStart start{};
    ASSERT_EQ(loadmapfile((std::string(TORVEX_DATA_DIR) + "/vozuzaro.map").c_str(), 0, start), 0);
    interpolationcount = 0;
    interpolationfixedcount = 0;
    gameclock = 0;
    randomseed = 17;
    setupeffects();
    fixinterpolations();
    int used = 0;
    for (int s = 0; s < sectortotal && used < 6; s++) {
        const int16_t tag = sectors[s].primarytag;
        if (tag == SECTOR_DOOR || tag == SECTOR_LIFT || tag == SECTOR_SWINGDOORS || tag == SECTOR_CENTREDOOR) {
            usesector(s);
            used++;
        }
    }
    ASSERT_GT(used, 0);
    // The doors run for a second of world time while the device plays their sounds.
    for (int tick = 0; tick < 47; tick++) {
        runanimations();
        runswingdoors(nullptr, 0);
        gameclock += TICKSPERMOVE;
        std::this_thread::sleep_for(std::chrono::milliseconds(21));
    }
    // The device thread may lag the world on a busy machine: the sound stops once it has written
    // the second that the doors ran for.
    for (int i = 0; i < 20 * SLOWDEADLINE && readwholefile(raw).size() < static_cast<size_t>(DISKRATE) * 4; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    soundstop();
    closegroupfiles();

    const std::vector<double> tenths = loudness(readwholefile(raw));
    ASSERT_GE(tenths.size(), 5u);
    int audible = 0;
    for (double level : tenths) audible += level > 1000.0 ? 1 : 0;
    EXPECT_GE(audible, 4);
}

#endif

}  // namespace
