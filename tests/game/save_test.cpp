// Saving and loading on the demo level: every later tick as without the round trip, two local
// players into a one-player game, animations after a load, the mirror rows, damaged saves
// refused with the game untouched, and a save killed at random points.
#include "game/save/savefile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/app.h"
#include "game/demo/demofile.h"
#include "game/demo/record.h"
#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/effects/usesector.h"
#include "game/interpolation.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/save/saveformat.h"
#include "game/screen/messages.h"
#include "game/worldhash.h"
#include "resources/groupfiles.h"
#include "resources/packed.h"
#include "system/timer.h"
#include "tests/support/logcapture.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int SAVETICK = 400;        // ticks played before the save
constexpr int COMPARETICKS = 2000;   // ticks compared after it
constexpr int DETOURTICKS = 301;     // ticks played elsewhere before loading again (an odd number)
constexpr int KILLTRIALS = 200;

// Recorded moves: walking and turning in bursts, firing weapons 0 and 1, using now and then.
MoveRec recordedmove(int tick, uint32_t seed) {
    uint32_t r = (static_cast<uint32_t>(tick / 17) + seed) * 2654435761u;
    r ^= r >> 13;
    MoveRec move{};
    move.forward = static_cast<int8_t>(static_cast<int>(r % 97) - 30);
    move.strafe = static_cast<int8_t>(static_cast<int>((r >> 8) % 41) - 20);
    move.turn = static_cast<int8_t>(static_cast<int>((r >> 16) % 31) - 15);
    uint16_t buttons = 0;
    if (tick % 9 == 0) buttons |= BUTTON_FIRE;
    if (tick % 40 == 5) buttons |= BUTTON_USE;
    if ((r >> 24) & 1) buttons |= static_cast<uint16_t>(1 << BUTTON_WEAPONSHIFT);
    move.buttons = buttons;
    return move;
}

void tick(const MoveRec &move) {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; ++k) playermove[order[k]] = move;
    queueplayermoves();
    runtick();
}

std::unique_ptr<SaveImage> capture() {
    auto image = std::make_unique<SaveImage>();
    capturesavestate(*image);
    // The timer's tick count is written for the record only and differs between runs.
    std::memset(saveimageentry(*image, SAVEROW_TICKCOUNT, 0), 0, 4);
    return image;
}

// Whether two images hold the same records in every row.
bool sameimage(const SaveImage &a, const SaveImage &b) {
    for (int row = 0; row < SAVEROWCOUNT; ++row) {
        const int32_t records = saverowrecords(a, row);
        if (records != saverowrecords(b, row)) return false;
        if (std::memcmp(saveimageentry(a, row, 0), saveimageentry(b, row, 0),
                        static_cast<size_t>(records) * saverows[row].size) != 0)
            return false;
    }
    return true;
}

// Sets a row entry of 1, 2 or 4 bytes.
void setentry(SaveImage &image, int row, int32_t index, int32_t value) {
    uint8_t *entry = saveimageentry(image, row, index);
    for (int b = 0; b < saverows[row].size && b < 4; ++b) entry[b] = static_cast<uint8_t>(value >> (8 * b));
}

// The hash of every part of the world, so that a difference names its part.
std::vector<uint64_t> worldparts() {
    std::vector<uint64_t> parts;
    for (int part = 0; part < WORLDPARTCOUNT; ++part) parts.push_back(worldparthash(part));
    return parts;
}

class SaveGame : public testing::Test {
protected:
    static void SetUpTestSuite() {
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous = here;
        ASSERT_EQ(chdir(TORVEX_DATA_DIR), 0);
        readtablesfile();
        readpalettefile();
        ASSERT_EQ(loadpics("tiles000.art", 1 << 20), 0);
        ASSERT_EQ(chdir(previous.c_str()), 0);
    }
    void SetUp() override {
        scratch = makescratchdirectory("save");
        startlevel();
    }
    void TearDown() override { ASSERT_EQ(chdir(previous.c_str()), 0); }
    // The demo level with one player, started from the data directory; saves go to scratch.
    void startlevel() {
        ASSERT_EQ(chdir(TORVEX_DATA_DIR), 0);
        makesingleplayerlist();
        ASSERT_EQ(setuplevel("vozuzaro.map"), 0);
        spawnplayer(0);
        ASSERT_EQ(chdir(scratch.c_str()), 0);
    }
    // Doors and lifts set moving, so that animations run across the save.
    static int startdoors() {
        int started = 0;
        for (int s = 0; s < sectortotal; ++s)
            if (sectors[s].primarytag == SECTOR_DOOR || sectors[s].primarytag == SECTOR_LIFT) {
                usesector(s);
                ++started;
            }
        return started;
    }
    static std::vector<uint8_t> savebytes() {
        std::ifstream file(SAVEFILENAME, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static void writebytes(const std::vector<uint8_t> &bytes) {
        std::ofstream(SAVEFILENAME, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static inline std::string previous;
    std::string scratch;
};

TEST_F(SaveGame, EveryLaterTickIsAsWithoutTheRoundTrip) {
    for (int t = 0; t < SAVETICK; ++t) tick(recordedmove(t, 1));
    ASSERT_GT(startdoors(), 0);
    for (int t = 0; t < 5; ++t) tick(recordedmove(t, 1));
    ASSERT_GT(animationcount, 0);
    ASSERT_GT(traincount, 0);
    ASSERT_EQ(writesavefile(), 0);
    EXPECT_STREQ(messagetext, "Game saved.");

    // The uninterrupted run: a hash of the whole world every tick, the saved state every 100.
    std::vector<std::vector<uint64_t>> hashes;
    std::vector<std::unique_ptr<SaveImage>> images;
    int projectiles = 0, movingsprites = 0;
    for (int t = 0; t < COMPARETICKS; ++t) {
        tick(recordedmove(t, 2));
        hashes.push_back(worldparts());
        if (t % 100 == 0) images.push_back(capture());
        for (int i = statusfirstsprite[6]; i >= 0; i = statusnextsprite[i]) ++projectiles;
        for (int s : {1, 7, 9, 10})
            for (int i = statusfirstsprite[s]; i >= 0; i = statusnextsprite[i]) ++movingsprites;
    }
    EXPECT_GT(projectiles, 0) << "shots fly in the compared ticks";
    EXPECT_GT(movingsprites, 0) << "actors move in the compared ticks";

    // Somewhere else entirely, then back through the save.
    for (int t = 0; t < DETOURTICKS; ++t) tick(recordedmove(t, 3));
    ASSERT_EQ(readsavefile(), 0);
    EXPECT_STREQ(messagetext, "Game loaded.");
    EXPECT_EQ(interpolationcount, 0) << "loaded values are not interpolated";
    EXPECT_EQ(tickcount, gameclock);
    EXPECT_EQ(inputclock, gameclock);
    for (int t = 0; t < COMPARETICKS; ++t) {
        tick(recordedmove(t, 2));
        const std::vector<uint64_t> parts = worldparts();
        if (parts != hashes[t]) {
            int part = 0;
            while (parts[part] == hashes[t][part]) ++part;
            ADD_FAILURE() << "tick " << t << " after the load differs in " << worldpartname(part);
            break;
        }
        if (t % 100 == 0) {
            ASSERT_TRUE(sameimage(*capture(), *images[t / 100])) << "saved state at tick " << t;
        }
    }
}

TEST_F(SaveGame, AnimationsKeepMovingAfterALoadWithoutInterpolation) {
    ASSERT_GT(startdoors(), 0);
    tick({});
    ASSERT_GT(animationcount, 0);
    int32_t *value = animations[0].value;
    const int32_t goal = animations[0].goal;
    ASSERT_EQ(writesavefile(), 0);
    for (int t = 0; t < 200; ++t) tick({});
    ASSERT_EQ(readsavefile(), 0);
    ASSERT_GT(animationcount, 0);
    EXPECT_EQ(animations[0].value, value) << "the target found again from its reference";
    EXPECT_EQ(animations[0].goal, goal);
    EXPECT_EQ(interpolationcount, 0);
    EXPECT_EQ(interpolationfixedcount, 0);
    const int32_t before = *value;
    tick({});
    EXPECT_NE(*value, before) << "the door moves on";
    for (int k = 0; k < interpolationcount; ++k) EXPECT_NE(interpolations[k].value, value);
}

TEST_F(SaveGame, TwoLocalPlayersLoadIntoAOnePlayerGame) {
    nextplayer[0] = 1;
    nextplayer[1] = -1;
    playercount = 2;
    movequeuefill[1] = movequeuefill[0];
    spawnplayer(1);
    for (int t = 0; t < 60; ++t) tick(recordedmove(t, 4));
    const PlayerRec second = players[1];
    ASSERT_GE(second.sprite, 0);
    ASSERT_EQ(writesavefile(), 0);

    startlevel();
    ASSERT_EQ(playercount, 1);
    ASSERT_EQ(readsavefile(), 0);
    EXPECT_EQ(playercount, 2);
    EXPECT_EQ(firstplayer, 0);
    EXPECT_EQ(nextplayer[0], 1);
    EXPECT_EQ(nextplayer[1], -1);
    EXPECT_EQ(players[1].x, second.x);
    EXPECT_EQ(players[1].y, second.y);
    EXPECT_EQ(players[1].sprite, second.sprite);
    EXPECT_EQ(sprites[second.sprite].status, PLAYERSTATUS);
    for (int t = 0; t < 20; ++t) tick(recordedmove(t, 5));
}

// Moves recorded across a load would replay into another game: the recording ends before it.
TEST_F(SaveGame, ARecordingEndsAtTheTickAfterALoad) {
    const std::string path = scratch + "/across.hvd";
    ASSERT_EQ(startdemorecording(path.c_str()), 0);
    for (int t = 0; t < 10; ++t) tick(recordedmove(t, 6));
    ASSERT_EQ(writesavefile(), 0);
    for (int t = 0; t < 5; ++t) tick(recordedmove(t, 7));
    ASSERT_EQ(readsavefile(), 0);
    for (int t = 0; t < 3; ++t) tick(recordedmove(t, 8));
    const bool stillrecording = demorecordfile != nullptr;
    finishdemorecording();
    EXPECT_FALSE(stillrecording);

    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    DemoHeader header{};
    std::vector<MoveRec> moves;
    std::string error;
    ASSERT_TRUE(decodedemo(bytes.data(), bytes.size(), header, moves, error)) << error;
    EXPECT_EQ(header.tickcount, 15);
}

TEST_F(SaveGame, WithoutMirrorsTheMirrorRowsHoldOneRecordEach) {
    mirrorcount = 0;
    mirrors[0] = {5, 7};
    ASSERT_EQ(writesavefile(), 0);
    // Walk the file's blocks row by row: the last two rows before the check are one block of
    // one 2-byte record each.
    const std::vector<uint8_t> bytes = savebytes();
    const auto image = capture();
    size_t at = 0;
    std::vector<int32_t> unpacked;
    for (int row = 0; row < SAVEROWCOUNT; ++row) {
        const int32_t size = saverows[row].size > PACKBLOCKLIMIT ? 1 : saverows[row].size;
        int32_t left = saverowrecords(*image, row) * saverows[row].size / size;
        while (left > 0) {
            ASSERT_LE(at + 6, bytes.size());
            const int32_t length = bytes[at] | bytes[at + 1] << 8;
            const int32_t n = bytes[at + 2] | bytes[at + 3] << 8;
            unpacked.push_back(n);
            left -= n / size;
            at += 2 + static_cast<size_t>(length);
        }
    }
    ASSERT_GE(unpacked.size(), 2u);
    EXPECT_EQ(unpacked[unpacked.size() - 2], 2);
    EXPECT_EQ(unpacked.back(), 2);
    mirrors[0] = {-9, -9};
    mirrorcount = 3;
    ASSERT_EQ(readsavefile(), 0);
    EXPECT_EQ(mirrorcount, 0);
    EXPECT_EQ(mirrors[0].wall, 5);
    EXPECT_EQ(mirrors[0].sector, 7);
}

TEST_F(SaveGame, DamagedSavesAreRefusedAndTheRunningGameIsUntouched) {
    for (int t = 0; t < 100; ++t) tick(recordedmove(t, 6));
    ASSERT_EQ(writesavefile(), 0);
    const std::vector<uint8_t> good = savebytes();
    const auto goodimage = capture();
    for (int t = 0; t < 50; ++t) tick(recordedmove(t, 7));
    const auto running = capture();
    const uint64_t hash = worldhash();
    ASSERT_EQ(writesavefile(), 0);
    const std::vector<uint8_t> runningbytes = savebytes();
    auto refused = [&](const std::vector<uint8_t> &bytes, const std::string &what) {
        writebytes(bytes);
        messagetext[0] = 0;
        EXPECT_EQ(readsavefile(), -1) << what;
        EXPECT_STREQ(messagetext, "Save file is damaged; not loaded.") << what;
        EXPECT_EQ(worldhash(), hash) << what;
        EXPECT_TRUE(sameimage(*capture(), *running)) << what;
    };

    // Cut at every block boundary, and inside blocks.
    int cuts = 0;
    for (size_t at = 0; at + 2 <= good.size(); ++cuts) {
        const int32_t length = good[at] | good[at + 1] << 8;
        refused({good.begin(), good.begin() + static_cast<long>(at)}, "cut at block " + std::to_string(cuts));
        if (length > 8 && cuts % 5 == 0)
            refused({good.begin(), good.begin() + static_cast<long>(at + 2 + length / 2)}, "cut inside");
        at += 2 + static_cast<size_t>(length);
    }
    EXPECT_GT(cuts, SAVEROWCOUNT);

    // Bit flips anywhere: in a block header, a code stream, stored bytes or the check. A flip
    // in bits that no reader uses (the last code of a block, the padding after it) leaves the
    // same records: such a save loads as the saved game; every other one is refused.
    std::mt19937 random(21);
    int harmless = 0;
    for (int trial = 0; trial < 120; ++trial) {
        std::vector<uint8_t> bytes = good;
        const size_t bit = random() % (bytes.size() * 8);
        bytes[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
        writebytes(bytes);
        if (readsavefile() == 0) {
            ++harmless;
            EXPECT_TRUE(sameimage(*capture(), *goodimage)) << "bit " << bit << " loaded something else";
            writebytes(runningbytes);
            ASSERT_EQ(readsavefile(), 0);
            continue;
        }
        refused(bytes, "bit " + std::to_string(bit));
    }
    EXPECT_LT(harmless, 12) << "flips that change nothing are the exception";

    // Whole, well-packed saves whose contents are wrong: each written through the save layout.
    startlevel();
    for (int t = 0; t < 100; ++t) tick(recordedmove(t, 6));
    const auto valid = capture();
    ASSERT_EQ(checksaveimage(*valid), nullptr);
    struct Damage {
        const char *what;
        void (*apply)(SaveImage &);
    };
    const Damage damages[] = {
        {"player count 17", [](SaveImage &i) { setentry(i, SAVEROW_PLAYERCOUNT, 0, 17); }},
        {"player list loops", [](SaveImage &i) {
             setentry(i, SAVEROW_PLAYERCOUNT, 0, 2);
             setentry(i, SAVEROW_NEXTPLAYER, 0, 0);
         }},
        {"sector count beyond the limit", [](SaveImage &i) { setentry(i, SAVEROW_SECTORTOTAL, 0, SECTORLIMIT + 1); }},
        {"wall count 0", [](SaveImage &i) { setentry(i, SAVEROW_WALLTOTAL, 0, 0); }},
        {"wall leading outside", [](SaveImage &i) {
             uint8_t *wall = saveimageentry(i, SAVEROW_WALLS, 3);
             wall[8] = 0x30;  // nextpoint, after x and y
             wall[9] = 0x75;
         }},
        {"sprite list loop", [](SaveImage &i) { setentry(i, 38, 5, 5); }},
        {"mirror count 65", [](SaveImage &i) { setentry(i, SAVEROW_MIRRORCOUNT, 0, 65); }},
        {"animation count 513", [](SaveImage &i) { setentry(i, SAVEROW_ANIMATIONCOUNT, 0, 513); }},
        {"animation target outside", [](SaveImage &i) {
             setentry(i, SAVEROW_ANIMATIONCOUNT, 0, 1);
             setentry(i, SAVEROW_ANIMATIONTARGETS, 0, 0x7FFFFFFF);
         }},
        {"train count 5", [](SaveImage &i) { setentry(i, 103, 0, 5); }},
        {"sky pieces 2^9", [](SaveImage &i) { setentry(i, 131, 0, 9); }},
        {"map name without an end", [](SaveImage &i) {
             for (int k = 0; k < 80; ++k) setentry(i, 55, k, 'a');
         }},
    };
    startlevel();
    const auto before = capture();
    const uint64_t beforehash = worldhash();
    for (const Damage &damage : damages) {
        auto image = std::make_unique<SaveImage>(*valid);
        damage.apply(*image);
        FILE *file = std::fopen(SAVEFILENAME, "wb");
        ASSERT_NE(file, nullptr);
        writesaveimage(*image, file);
        std::fclose(file);
        messagetext[0] = 0;
        EXPECT_EQ(readsavefile(), -1) << damage.what;
        EXPECT_STREQ(messagetext, "Save file is damaged; not loaded.") << damage.what;
        EXPECT_EQ(worldhash(), beforehash) << damage.what;
        EXPECT_TRUE(sameimage(*capture(), *before)) << damage.what;
    }
    // The well-made image itself loads.
    FILE *file = std::fopen(SAVEFILENAME, "wb");
    writesaveimage(*valid, file);
    std::fclose(file);
    EXPECT_EQ(readsavefile(), 0);
}

TEST_F(SaveGame, AFailedSaveSaysSoAndKeepsThePreviousOne) {
    ASSERT_EQ(writesavefile(), 0);
    const std::vector<uint8_t> kept = savebytes();
    for (int t = 0; t < 30; ++t) tick(recordedmove(t, 8));
    std::filesystem::create_directory(SAVETEMPORARYNAME);  // the temporary file cannot be made
    EXPECT_EQ(writesavefile(), -1);
    EXPECT_EQ(std::string(messagetext).rfind("Game not saved: ", 0), 0u) << messagetext;
    EXPECT_EQ(savebytes(), kept);
    std::filesystem::remove(SAVETEMPORARYNAME);
    // No save at all: loading does nothing.
    std::filesystem::remove(SAVEFILENAME);
    const uint64_t hash = worldhash();
    EXPECT_EQ(readsavefile(), -1);
    EXPECT_EQ(worldhash(), hash);
}

// The working directory moved into memory for a test's life, where the machine has a memory file
// system, and removed afterwards.
struct MemoryDirectory {
    MemoryDirectory() {
        char name[] = "/dev/shm/halvoric-test-XXXXXX";
        if (mkdtemp(name) != nullptr && chdir(name) == 0) path = name;
    }
    ~MemoryDirectory() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string path;
};

TEST_F(SaveGame, ASaveKilledAtAnyPointLeavesTheOldGameOrTheNew) {
    // A killed process loses nothing that the save's fsync calls would keep, so the trials need
    // no disk; on a busy one they would spend minutes waiting for it.
    const MemoryDirectory memory;
    for (int t = 0; t < 50; ++t) tick(recordedmove(t, 9));
    ASSERT_EQ(writesavefile(), 0);
    // Images exactly as the saves write them, the timer's tick count included.
    auto oldimage = std::make_unique<SaveImage>(), newimage = std::make_unique<SaveImage>();
    capturesavestate(*oldimage);
    for (int t = 0; t < 50; ++t) tick(recordedmove(t, 10));
    capturesavestate(*newimage);
    const SaveImage &oldgame = *oldimage, &newgame = *newimage;
    ASSERT_FALSE(sameimage(oldgame, newgame));
    // How long a save takes, so that the kills fall before, during and after it.
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(writesavefile(), 0);
        FILE *restore = std::fopen(SAVEFILENAME, "wb");
        writesaveimage(oldgame, restore);
        std::fclose(restore);
    }
    const auto savetime = (std::chrono::steady_clock::now() - start) / 5;
    const int64_t window = std::chrono::duration_cast<std::chrono::microseconds>(savetime).count() * 3 / 2 + 200;

    std::mt19937 random(2112);
    int oldseen = 0, newseen = 0;
    auto loaded = std::make_unique<SaveImage>();
    for (int trial = 0; trial < KILLTRIALS; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            writesavefile();
            _exit(0);
        }
        usleep(static_cast<useconds_t>(random() % window));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const int handle = openresource(SAVEFILENAME, 0);
        ASSERT_GE(handle, 0) << "trial " << trial << ": no save at all";
        const char *reason = readsaveimage(handle, *loaded);
        closeresource(handle);
        ASSERT_EQ(reason, nullptr) << "trial " << trial << ": " << reason;
        const bool isold = sameimage(*loaded, oldgame), isnew = sameimage(*loaded, newgame);
        ASSERT_TRUE(isold || isnew) << "trial " << trial << ": neither the old game nor the new";
        oldseen += isold;
        newseen += isnew;
        if (isnew) {
            FILE *restore = std::fopen(SAVEFILENAME, "wb");
            writesaveimage(oldgame, restore);
            std::fclose(restore);
        }
    }
    std::printf("killed saves: %d left the old game, %d the new (save takes %lld us)\n", oldseen, newseen,
                static_cast<long long>(window));
    EXPECT_GT(oldseen, 0);
    EXPECT_GT(newseen, 0);
}

}  // namespace

#endif
