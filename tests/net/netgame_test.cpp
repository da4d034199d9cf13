// A network game of a host and three joiners, each its own process on loopback, runs the same
// ticks from recorded moves and ends in the same world, through lost datagrams and a change of
// master; a world changed on purpose shows up in the sync check.
#include <gtest/gtest.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/commandline.h"
#include "game/demo/demofile.h"
#include "game/demo/hashlog.h"
#include "game/demo/record.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/net/gamereceive.h"
#include "game/net/joining.h"
#include "game/net/joinrequests.h"
#include "game/net/netgame.h"
#include "game/net/prediction.h"
#include "game/net/synccheck.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/worldhash.h"
#include "geometry/random.h"
#include "net/socket.h"
#include "net/transport.h"
#include "pictures/crc32.h"
#include "sound/config.h"
#include "system/timer.h"
#include "tests/support/gamerun.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordedworld.h"
#include "tests/support/recordingscripts.h"
#include "tests/support/xdisplay.h"
#include "world/engine.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int MACHINES = 4;
constexpr int32_t FASTTIMER = 1400;  // timer ticks per second: ten times the game's, for a short test

struct MachinePlan {
    bool host;
    int32_t hostport;       // for the joiners: the port the host was given by the system
    int column;             // which player's recorded moves this machine plays
    int32_t ticks;
    int32_t claimmasterat;  // the sample from which this machine holds M until it is the master, or -1
    int32_t perturbat;      // the tick after which this machine changes its world on purpose, or -1
    bool record;            // writes its moves to machine-<column>.hvd and its hashes to machine-<column>.hashes
};

struct MachineResult {
    uint64_t hash = 0;
    int32_t ticks = -1;
    int32_t syncerrors = 0;  // ticks run while the sync check saw a difference
    int32_t master = -1;     // the first player at the end
    int32_t local = -1;      // this machine's player
};

std::vector<MoveRec> recordedmoves(int32_t ticks) {
    const RecordingScript script{"net", RECORD_RANDOM, MACHINES, ticks, 77};
    std::vector<MoveRec> moves = recordingmoves(script);
    for (MoveRec& move : moves) move.buttons &= static_cast<uint16_t>(~BUTTON_CLAIMMASTER);
    return moves;
}

// A directory with the default data linked into it.
std::string datadirectory() {
    const std::string directory = makescratchdirectory("netgame");
    if (DIR* data = opendir(TORVEX_DATA_DIR)) {
        while (dirent* entry = readdir(data)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || name == "console.txt") continue;
            symlink((std::string(TORVEX_DATA_DIR) + "/" + name).c_str(), (directory + "/" + name).c_str());
        }
        closedir(data);
    }
    return directory;
}

// The sampler of the game with the recorded move of this machine's player instead of its controls.
void samplerecorded(const MachinePlan& plan, const std::vector<MoveRec>& moves, int32_t& sampled) {
    if (inputclock + TICKSPERMOVE > tickcount || samplewaits()) return;
    const int32_t queued = worldticks + ((movequeuefill[localplayer] - movequeueplay) & (MOVEQUEUEDEPTH - 1));
    if (isnetmaster() && queued >= plan.ticks) return;
    inputclock += TICKSPERMOVE;
    receivegamepackets();
    const int32_t index = sampled < plan.ticks ? sampled : plan.ticks - 1;
    localmove = moves[static_cast<size_t>(index) * MACHINES + static_cast<size_t>(plan.column)];
    // Held until the change is seen, as a person would: a fixed number of samples could all reach a
    // busy master between two of his own, and he would never see the key down.
    if (plan.claimmasterat >= 0 && sampled >= plan.claimmasterat && !isnetmaster())
        localmove.buttons |= BUTTON_CLAIMMASTER;
    sampled++;
    queuesampledmove();
}

// One machine's whole game; writes its result to `out` and then keeps serving the network until
// `control` closes, so that the others still get what they miss.
[[noreturn]] void runmachine(const MachinePlan& plan, const std::string& directory, int out, int control) {
    if (chdir(directory.c_str()) != 0) _exit(2);
    engineinit();
    if (loadpics("tiles000.art", 1048576) != 0 || !createstartuptiles()) _exit(2);
    starttimer(FASTTIMER);
    NetScriptRec script{};
    if (plan.host) {
        script.role = NETROLE_HOST;
        script.playerswanted = MACHINES;
        netport = 0;
    } else {
        script.role = NETROLE_JOIN;
        std::snprintf(script.host, sizeof script.host, "127.0.0.1:%d", plan.hostport);
        netport = 0;
    }
    // The host offers the default map, as a game started without one on its command line; a
    // joiner plays the map the host's game information names, whatever an earlier test left.
    std::snprintf(mapname, sizeof mapname, "%s", plan.host ? "vozuzaro.map" : "");
    netgameflag = 1;
    gamestarted = 0;
    startnetgame(script);
    gamestarted = 1;
    MachineResult result;
    // Its recording is played back by a new game process, which starts with nothing of the
    // games this test process may have played before.
    clearearliergame();
    if (netgameflag != 0 && setuplevel(mapname) == 0) {
        int16_t order[MAXPLAYERS];
        const int count = playerorder(order);
        for (int k = 0; k < count; k++) spawnplayer(order[k]);
        if (waitforready() == 0) {
            const std::vector<MoveRec> moves = recordedmoves(plan.ticks);
            inputclock = tickcount = lastsampletick = worldticks = 0;
            const std::string name = "machine-" + std::to_string(plan.column);
            if (plan.record && (startdemorecording((name + ".hvd").c_str()) != 0 ||
                                openworldhashlog((name + ".hashes").c_str()) != 0))
                _exit(4);
            int32_t sampled = 0;
            while (worldticks < plan.ticks) {
                advanceticks();
                predictqueuedmoves();
                receivegamepackets();
                servejoinrequests();
                while (movequeueplay != movequeuefill[0] && worldticks < plan.ticks) {
                    runtick();
                    if (worldticks == plan.perturbat) randomseed ^= 0x5A;
                    result.syncerrors += syncerrorflag != 0;
                }
                samplerecorded(plan, moves, sampled);
                socketwait(1);
            }
            finishdemorecording();
            closeworldhashlog();
            result.hash = worldhash();
            result.ticks = worldticks;
            result.master = firstplayer;
            result.local = localplayer;
        }
    }
    if (write(out, &result, sizeof result) != sizeof result) _exit(3);
    pollfd waiting{control, POLLIN, 0};
    while (poll(&waiting, 1, 0) == 0) {
        advanceticks();
        receivegamepackets();
        flushtransport();
        socketwait(1);
    }
    _exit(0);
}

// The sockets among a process's descriptors, by inode.
std::set<std::string> socketinodes(const std::string& process) {
    std::set<std::string> inodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + process + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
    }
    return inodes;
}

// The UDP port a child has bound, found through its descriptors and the system's socket table;
// 0 while it has none beside those it inherited.
int32_t boundudpport(pid_t pid) {
    std::set<std::string> inodes = socketinodes(std::to_string(pid));
    for (const std::string& inherited : socketinodes("self")) inodes.erase(inherited);
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (inodes.count(inode) != 0) return static_cast<int32_t>(std::stoul(local.substr(local.find(':') + 1), nullptr, 16));
    }
    return 0;
}

// Runs the host and three joiners; the joiners' plans are the host's with their own column.
std::vector<MachineResult> rungame(MachinePlan plans[MACHINES], int32_t seconds, std::string* played = nullptr) {
    const std::string directory = datadirectory();
    if (played) *played = directory;
    pid_t pids[MACHINES];
    int outs[MACHINES], controls[MACHINES];
    for (int m = 0; m < MACHINES; m++) {
        int out[2], control[2];
        EXPECT_EQ(pipe(out), 0);
        EXPECT_EQ(pipe(control), 0);
        pids[m] = fork();
        if (pids[m] == 0) {
            close(out[0]);
            close(control[1]);
            runmachine(plans[m], directory, out[1], control[0]);
        }
        close(out[1]);
        close(control[0]);
        outs[m] = out[0];
        controls[m] = control[1];
        // The joiners learn the port the system gave the host once it has bound it: a port chosen
        // ahead could be taken meanwhile by another test running beside this one.
        for (int step = 0; m == 0 && plans[1].hostport == 0 && step < 100 * SLOWDEADLINE; step++) {
            const int32_t port = boundudpport(pids[0]);
            for (int joiner = 1; joiner < MACHINES; joiner++) plans[joiner].hostport = port;
            if (port == 0) usleep(10000);
        }
    }
    std::vector<MachineResult> results(MACHINES);
    // One deadline for the whole game, far beyond what it takes on a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int m = 0; m < MACHINES; m++) {
        pollfd waiting{outs[m], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (poll(&waiting, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0) > 0) {
            EXPECT_EQ(read(outs[m], &results[m], sizeof results[m]), ssize_t{sizeof results[m]});
        }
        close(outs[m]);
    }
    for (int m = 0; m < MACHINES; m++) {
        close(controls[m]);
        int status = 0;
        for (int wait = 0; wait < 200 && waitpid(pids[m], &status, WNOHANG) == 0; wait++) usleep(10000);
        if (waitpid(pids[m], &status, WNOHANG) == 0) {
            kill(pids[m], SIGKILL);
            waitpid(pids[m], &status, 0);
        }
    }
    return results;
}

// Whether the recording at `path` exists and was made on the demo map as it is now.
bool playablerecording(const std::string& path) {
    const std::string bytes = readwholefile(path);
    DemoHeader header{};
    std::vector<MoveRec> moves;
    std::string error;
    if (!decodedemo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header, moves, error)) return false;
    const std::string map = readwholefile(std::string(TORVEX_DATA_DIR) + "/vozuzaro.map");
    return header.mapcrc == crc32(reinterpret_cast<const uint8_t*>(map.data()), map.size());
}

void plangame(MachinePlan plans[MACHINES], int32_t ticks) {
    for (int m = 0; m < MACHINES; m++) plans[m] = {m == 0, 0, m, ticks, -1, -1, false};
}

void expectsameworld(const std::vector<MachineResult>& results, int32_t ticks) {
    for (int m = 0; m < MACHINES; m++) {
        EXPECT_EQ(results[m].ticks, ticks) << "machine " << m;
        EXPECT_EQ(results[m].hash, results[0].hash) << "machine " << m << " (player " << results[m].local << ")";
        EXPECT_EQ(results[m].syncerrors, 0) << "machine " << m;
    }
}

}  // namespace

TEST(NetworkGame, HostAndThreeJoinersEndInTheSameWorldThroughAChangeOfMaster) {
    unsetenv("TORVEX_NETLOSS");
    MachinePlan plans[MACHINES];
    plangame(plans, 2000);
    plans[2].claimmasterat = 700;
    const std::vector<MachineResult> results = rungame(plans, 300);
    expectsameworld(results, 2000);
    for (const MachineResult& result : results) EXPECT_EQ(result.master, results[2].local);
    EXPECT_NE(results[2].local, 0);
}

// Every machine records the game it played with "-record"; each recording, played back by the
// game alone, goes through the same worlds tick by tick as the network game did. The host's
// recording is the network game of the recorded-game suite (tests/recordings/network-4.hvd);
// with TORVEX_REHASH set it is made anew when the stored one is missing or was made on another
// version of the map.
TEST(NetworkGame, TwentyPercentLossStillEndsInTheSameWorldAndEveryMachinesRecordingReplaysIt) {
    setenv("TORVEX_NETLOSS", "20", 1);
    MachinePlan plans[MACHINES];
    plangame(plans, 2000);
    for (MachinePlan& plan : plans) plan.record = true;
    std::string directory;
    const std::vector<MachineResult> results = rungame(plans, 300, &directory);
    unsetenv("TORVEX_NETLOSS");
    expectsameworld(results, 2000);
    for (const MachineResult& result : results) EXPECT_EQ(result.master, 0);

    const std::string networked = readwholefile(directory + "/machine-0.hashes");
    ASSERT_EQ(std::count(networked.begin(), networked.end(), '\n'), 2000);
    pid_t replays[MACHINES];
    for (int m = 0; m < MACHINES; m++) {
        const std::string name = directory + "/machine-" + std::to_string(m);
        EXPECT_EQ(readwholefile(name + ".hashes"), networked) << "machine " << m;
        replays[m] = spawnprocess({halvoricpath(), "-timedemo", name + ".hvd", "-nodraw", "-hashes", name + ".replayed"},
                                  {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, directory, name + ".output");
    }
    for (int m = 0; m < MACHINES; m++) {
        const std::string name = directory + "/machine-" + std::to_string(m);
        const int status = waitforprocess(replays[m], SLOWDEADLINE);
        ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << readwholefile(name + ".output");
        EXPECT_EQ(readwholefile(name + ".replayed"), readwholefile(name + ".hashes")) << "machine " << m;
    }

    const std::string stored = std::string(TORVEX_SOURCE_DIR) + "/tests/recordings/network-4";
    if (std::getenv("TORVEX_REHASH") && !playablerecording(stored + ".hvd")) {
        std::filesystem::copy_file(directory + "/machine-0.hvd", stored + ".hvd",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(directory + "/machine-0.hashes", stored + ".hashes",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST(NetworkGame, WorldChangedOnPurposeIsSeenOutOfSyncByThatSlaveOnly) {
    unsetenv("TORVEX_NETLOSS");
    MachinePlan plans[MACHINES];
    plangame(plans, 400);
    plans[3].perturbat = 100;
    const std::vector<MachineResult> results = rungame(plans, 300);
    for (int m = 0; m < MACHINES; m++) EXPECT_EQ(results[m].ticks, 400) << "machine " << m;
    EXPECT_EQ(results[1].syncerrors, 0);
    EXPECT_EQ(results[2].syncerrors, 0);
    EXPECT_GT(results[3].syncerrors, 0);
    EXPECT_NE(results[3].hash, results[0].hash);
    EXPECT_EQ(results[1].hash, results[0].hash);
}

#endif
