// The memory cache: placement, eviction by cost, permanent locks, aging and release.
#include "console/osd.h"
#include "resources/cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

namespace {

constexpr int32_t TESTCACHEBYTES = 1048576;
alignas(16) uint8_t cacheblock[TESTCACHEBYTES];

// Owners as a tile table would hold them: one pointer and one lock per object.
struct Owners {
    uint8_t *pointer[64] = {};
    uint8_t lock[64] = {};
};

class Cache : public ::testing::Test {
protected:
    void SetUp() override { initcache(cacheblock, TESTCACHEBYTES); }
    // The owners die with the test; no later allocation may clear their pointers.
    void TearDown() override { initcache(cacheblock, TESTCACHEBYTES); }
    void place(int i, int32_t bytes, uint8_t lock) {
        owners.lock[i] = lock;
        allocache(&owners.pointer[i], bytes, &owners.lock[i]);
    }
    int32_t offsetat(int i) const { return static_cast<int32_t>(owners.pointer[i] - cacheblock); }
    Owners owners;
};

// The entry table as (length, lock) pairs.
std::vector<std::pair<int32_t, int>> layout() {
    std::vector<std::pair<int32_t, int>> table;
    for (int32_t i = 0; i < cacheentrycount; ++i) table.emplace_back(cacheentries[i].length, *cacheentries[i].lock);
    return table;
}

using Layout = std::vector<std::pair<int32_t, int>>;

TEST_F(Cache, SmallRequestsRoundUpAndLeaveTheRestFree) {
    place(0, 1, 199);
    EXPECT_EQ(owners.pointer[0], cacheblock);
    EXPECT_EQ(layout(), (Layout{{16, 199}, {1048560, 0}}));
    // The next block goes right after it, and a later one of exact size takes the rest.
    place(1, 17, 10);
    EXPECT_EQ(offsetat(1), 16);
    place(2, TESTCACHEBYTES - 48, 10);
    EXPECT_EQ(offsetat(2), 48);
    EXPECT_EQ(layout(), (Layout{{16, 199}, {32, 10}, {TESTCACHEBYTES - 48, 10}}));
    EXPECT_EQ(cacheallocations, 3);
}

TEST_F(Cache, EvictionTakesTheCheapestRunAtTheHighestAddress) {
    // Eight lock-1 blocks fill the cache; blocks 1 and 6 are smaller, hence cheaper, and equal in cost.
    const int32_t sizes[8] = {131072, 65536, 131072, 131072, 131072, 131072, 65536, 262144};
    for (int i = 0; i < 8; ++i) place(i, sizes[i], 1);
    ASSERT_EQ(cacheentrycount, 8);
    place(8, 65536, 1);
    EXPECT_EQ(owners.pointer[6], nullptr);  // the later of the two cheap blocks
    EXPECT_EQ(offsetat(8), 720896);
    for (int i : {0, 1, 2, 3, 4, 5, 7}) EXPECT_NE(owners.pointer[i], nullptr) << i;
    // Two neighbours are needed now. A higher lock makes block 7 dear; the runs 0+1, 1+2 and
    // 5+8 cost the same, and the one at the highest address goes.
    owners.lock[7] = 150;
    place(9, 196608, 1);
    EXPECT_EQ(offsetat(9), 589824);
    for (int i : {5, 8}) EXPECT_EQ(owners.pointer[i], nullptr) << i;
    for (int i : {0, 1, 2, 3, 4, 7}) EXPECT_NE(owners.pointer[i], nullptr) << i;
    EXPECT_EQ(layout(), (Layout{{131072, 1}, {65536, 1}, {131072, 1}, {131072, 1}, {131072, 1},
                                {196608, 1}, {262144, 150}}));
}

TEST_F(Cache, RemaindersJoinTheFollowingFreeStretchOrBecomeOne) {
    place(0, 4096, 1);
    place(1, 1024, 5);
    place(2, TESTCACHEBYTES - 5120, 255);
    releasecache(owners.pointer[1]);
    EXPECT_EQ(layout(), (Layout{{4096, 1}, {1024, 0}, {TESTCACHEBYTES - 5120, 255}}));
    // The free stretch is too small, so block 0 goes; its rest joins the free stretch after it.
    place(3, 2048, 7);
    EXPECT_EQ(owners.pointer[0], nullptr);
    EXPECT_EQ(offsetat(3), 0);
    EXPECT_EQ(layout(), (Layout{{2048, 7}, {3072, 0}, {TESTCACHEBYTES - 5120, 255}}));
    // A free stretch is taken at no cost; its rest becomes a free entry of its own.
    place(4, 1024, 9);
    EXPECT_EQ(offsetat(4), 2048);
    EXPECT_EQ(layout(), (Layout{{2048, 7}, {1024, 9}, {2048, 0}, {TESTCACHEBYTES - 5120, 255}}));
}

TEST_F(Cache, PermanentLocksAreNeverEvicted) {
    place(0, TESTCACHEBYTES / 2, 200);
    place(1, TESTCACHEBYTES / 2, 199);
    place(2, 16, 1);
    EXPECT_EQ(owners.pointer[0], cacheblock);
    EXPECT_EQ(owners.pointer[1], nullptr);
    EXPECT_EQ(offsetat(2), TESTCACHEBYTES / 2);
    // Every placement of this size covers a lock of 200 or more. The entry table goes to the
    // log, standard output gets only the one line.
    const std::string log = makescratchdirectory("cachepanic") + "/console.txt";
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            OSD_OpenLog(log.c_str());
            owners.lock[2] = 255;
            place(3, TESTCACHEBYTES / 2 + 16, 1);
            std::exit(2);
        },
        ::testing::ExitedWithCode(1), "^ERROR: CACHE SPACE ALL LOCKED UP!\n$");
    const std::string written = readwholefile(log);
    EXPECT_NE(written.find("0- ptr: 0x"), std::string::npos) << written;
    EXPECT_NE(written.find("Cachesize = 1048576\nCacnum = 3\n"), std::string::npos) << written;
    EXPECT_NE(written.find("ERROR: CACHE SPACE ALL LOCKED UP!\n"), std::string::npos) << written;
}

TEST_F(Cache, MisuseIsFatal) {
    const std::string log = makescratchdirectory("cachemisuse") + "/console.txt";
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            OSD_OpenLog(log.c_str());
            place(0, TESTCACHEBYTES + 1, 1);
        },
        ::testing::ExitedWithCode(1), "^ERROR: BUFFER TOO BIG TO FIT IN CACHE!\n$");
    const std::string written = readwholefile(log);
    EXPECT_NE(written.find("Cachesize: 1048576\n*Newhandle: 0x"), std::string::npos) << written;
    EXPECT_NE(written.find("Cachesize = 1048576\n"), std::string::npos) << written;
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            place(0, 16, 0);
        },
        ::testing::ExitedWithCode(1), "ERROR: ALLOCACHE CALLED WITH LOCK OF 0!\n");
    // A closed cache refuses every request rather than handing out memory it gave back.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            closecache();
            place(0, 16, 1);
        },
        ::testing::ExitedWithCode(1), "^ERROR: BUFFER TOO BIG TO FIT IN CACHE!\n$");
}

TEST_F(Cache, DecayLowersLocksToOneAndSparesPermanentOnes) {
    place(0, 4096, 199);
    place(1, 4096, 200);
    place(2, 4096, 255);
    place(3, 4096, 2);
    // With five entries each run visits one, so 5 runs age every entry once.
    for (int run = 0; run < 5 * 400; ++run) decaycachelocks();
    EXPECT_EQ(owners.lock[0], 1);
    EXPECT_EQ(owners.lock[1], 200);
    EXPECT_EQ(owners.lock[2], 255);
    EXPECT_EQ(owners.lock[3], 1);
    EXPECT_EQ(*cacheentries[4].lock, 0);
}

TEST_F(Cache, DecayVisitsOneSixteenthOfTheEntriesFromTheTop) {
    for (int i = 0; i < 40; ++i) place(i, 16, 100);
    ASSERT_EQ(cacheentrycount, 41);
    decaycachelocks();  // 41 / 16 + 1 = 3 entries: the free rest, then blocks 39 and 38
    for (int i = 0; i < 40; ++i) EXPECT_EQ(owners.lock[i], i >= 38 ? 99 : 100) << i;
    decaycachelocks();
    for (int i = 35; i < 38; ++i) EXPECT_EQ(owners.lock[i], 99) << i;
}

TEST_F(Cache, ReleaseMergesWithThePreviousFreeStretchFirst) {
    for (int i = 0; i < 5; ++i) place(i, 4096, 50);
    releasecache(owners.pointer[1]);
    releasecache(owners.pointer[3]);
    EXPECT_EQ(owners.pointer[1], nullptr);
    EXPECT_EQ(layout(), (Layout{{4096, 50}, {4096, 0}, {4096, 50}, {4096, 0}, {4096, 50},
                                {TESTCACHEBYTES - 20480, 0}}));
    // Block 2 sits between two free stretches: only the previous one absorbs it.
    releasecache(owners.pointer[2]);
    EXPECT_EQ(layout(), (Layout{{4096, 50}, {8192, 0}, {4096, 0}, {4096, 50}, {TESTCACHEBYTES - 20480, 0}}));
    releasecache(owners.pointer[4]);
    EXPECT_EQ(layout(), (Layout{{4096, 50}, {8192, 0}, {8192, 0}, {TESTCACHEBYTES - 20480, 0}}));
    // Without a previous entry the next free one is joined.
    releasecache(owners.pointer[0]);
    EXPECT_EQ(layout(), (Layout{{12288, 0}, {8192, 0}, {TESTCACHEBYTES - 20480, 0}}));
    // An address that no block holds changes nothing.
    releasecache(cacheblock + 16);
    EXPECT_EQ(cacheentrycount, 3);
}

}  // namespace
