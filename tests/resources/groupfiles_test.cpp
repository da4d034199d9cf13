// The file layer: group registration, lookup order, reading within entries and refusal of bad groups.
#include "resources/groupfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/groupwriter.h"
#include "tests/support/resourcedirectory.h"

namespace {

// Each test starts with no groups and runs inside its own directory, so loose files are found by name.
class GroupFiles : public ResourceDirectory {
protected:
    // Groups stay registered until they are closed, so this drops those of an earlier test first,
    // and a failure to enter the new directory ends the test here.
    void SetUp() override {
        closegroupfiles();
        ASSERT_NO_FATAL_FAILURE(enter(freshtestdirectory("groupfiles")));
    }

    // Writes the group and passes on what addgroupfile returned: negative when refused, which
    // callers check with ASSERT_GE. The write itself is checked with EXPECT because a function
    // that returns a value cannot use ASSERT.
    int addgroup(const std::string &file, const std::vector<GroupEntrySource> &entries) {
        EXPECT_TRUE(writebytes(file, groupimage(entries)));
        return addgroupfile(file.c_str());
    }
    // The whole content behind a handle, read in one call.
    static std::string readall(int handle) {
        // Needs an open handle: the length of a bad one is -1, which as a size_t is more than a
        // string can hold. Reading starts at the handle's current position, and the handle stays
        // open afterwards.
        std::string content(static_cast<size_t>(resourcelength(handle)), '\0');
        const int32_t got = readresource(handle, content.data(), static_cast<int32_t>(content.size()));
        // A short read shortens the result, and a failed one gives an empty string, so the zeros
        // of the buffer never pass for content.
        return content.substr(0, got < 0 ? 0 : static_cast<size_t>(got));
    }
};

TEST_F(GroupFiles, NamesMatchWithoutCaseAndOnlyUpToTwelveCharacters) {
    // The second name fills all twelve bytes of the name field, so no terminator follows it and
    // the size comes right after.
    ASSERT_GE(addgroup("a.grp", {{"TILES000.ART", "art"}, {"ABCDEFGHIJKL", "twelve"}}), 0);
    EXPECT_EQ(readall(open("tiles000.art", 0)), "art");
    EXPECT_EQ(readall(open("abcdefghijkl", 2)), "twelve");
    EXPECT_EQ(open("abcdefghijklm", 0), -1);  // 13 characters never match, not even by prefix
    EXPECT_EQ(open("tiles000.ar", 0), -1);
}

TEST_F(GroupFiles, LaterGroupsAndLaterEntriesWinButModeOneSearchesOnlyTheFirst) {
    // The two names differ in case only, so they count as one name twice in the same group, and
    // the later entry must win.
    ASSERT_GE(addgroup("first.grp", {{"a.dat", "first-old"}, {"A.DAT", "first-new"}}), 0);
    ASSERT_GE(addgroup("second.grp", {{"a.dat", "second"}}), 0);
    EXPECT_EQ(readall(open("a.dat", 0)), "second");
    EXPECT_EQ(readall(open("a.dat", 1)), "first-new");
    EXPECT_EQ(open("missing.dat", 0), -1);
}

TEST_F(GroupFiles, LooseFilesWinInModeZeroOnlyAndThePrefixSearchesTheGroups) {
    ASSERT_GE(addgroup("stuff.dat", {{"palette.dat", "archived"}}), 0);
    ASSERT_TRUE(writebytes("palette.dat", {'l', 'o', 'o', 's', 'e'}));
    EXPECT_EQ(readall(open("palette.dat", 0)), "loose");
    EXPECT_EQ(readall(open("palette.dat", 2)), "archived");
    // Mode 1 skips the loose file too; it finds the entry because stuff.dat is the first group.
    EXPECT_EQ(readall(open("palette.dat", 1)), "archived");
    EXPECT_EQ(readall(open("GRP:palette.dat", 0)), "archived");
    // One slash or backslash after the prefix is not part of the name, and the prefix itself
    // matches in any case.
    EXPECT_EQ(readall(open("grp:/palette.dat", 0)), "archived");
    EXPECT_EQ(readall(open("Grp:\\palette.dat", 0)), "archived");
    // A directory is no loose file.
    ASSERT_GE(addgroup("a.grp", {{"maps", "archived maps"}}), 0);
    // On POSIX systems a directory can be opened for reading, so a successful open alone does not
    // prove that the name is a loose file.
    ASSERT_EQ(mkdir("maps", 0700), 0);
    EXPECT_EQ(readall(open("maps", 0)), "archived maps");
    // Only a loose file can be longer than an entry name.
    ASSERT_TRUE(writebytes("a-long-loose-name.txt", {'x'}));
    EXPECT_EQ(readall(open("a-long-loose-name.txt", 0)), "x");
    EXPECT_EQ(open("a-long-loose-name.txt", 2), -1);
}

TEST_F(GroupFiles, TwoHandlesReadTheirOwnEntriesAlternately) {
    ASSERT_GE(addgroup("a.grp", {{"one", "abcdef"}, {"two", "uvwxyz"}}), 0);
    const int one = open("one", 0);
    const int two = open("two", 0);
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    std::string sequence;
    // Both entries lie in one group file, so each read has to go to its own handle's position and
    // not to where the last read ended. The three rounds give ab uv, cd wx, ef yz.
    for (int step = 0; step < 3; ++step) {
        char pair[2];
        ASSERT_EQ(readresource(one, pair, 2), 2);
        sequence.append(pair, 2);
        ASSERT_EQ(readresource(two, pair, 2), 2);
        sequence.append(pair, 2);
    }
    EXPECT_EQ(sequence, "abuvcdwxefyz");
    // Positions count from the start of the entry: three reads of 2 bytes give 6, although the
    // entry's data starts at byte 48 of the file, after 16 bytes of header and two directory
    // records of 16.
    EXPECT_EQ(tellresource(one), 6);
}

TEST_F(GroupFiles, ReadsStayWithinTheEntryWhereverTheSeekGoes) {
    // The neighbours are filled with other characters, so a read that leaves the middle entry on
    // either side would show.
    ASSERT_GE(addgroup("a.grp", {{"before", "<<<<"}, {"middle", "0123456789"}, {"after", ">>>>"}}), 0);
    const int handle = open("middle", 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(resourcelength(handle), 10);
    char buffer[64];
    EXPECT_EQ(seekresource(handle, 6, 0), 6);
    // From 6 only 10 - 6 = 4 bytes are left, so a request for 64 is cut to 4. The next read, at
    // the end, gives 0 and not -1.
    EXPECT_EQ(readresource(handle, buffer, 64), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(readresource(handle, buffer, 64), 0);
    // Origin 2 counts from the end of the entry, 10 - 3 = 7, and origin 1 from the current
    // position, 7 - 2 = 5.
    EXPECT_EQ(seekresource(handle, -3, 2), 7);
    EXPECT_EQ(seekresource(handle, -2, 1), 5);
    EXPECT_EQ(readresource(handle, buffer, 1), 1);
    EXPECT_EQ(buffer[0], '5');
    // The position is not clamped, but nothing outside the entry is ever read.
    EXPECT_EQ(seekresource(handle, -4, 0), -4);
    // Position -4 would fall on the first byte of the entry before, so this read must give nothing
    // instead of its four characters.
    EXPECT_EQ(readresource(handle, buffer, 64), 0);
    EXPECT_EQ(seekresource(handle, 20, 0), 20);
    EXPECT_EQ(readresource(handle, buffer, 64), 0);
    EXPECT_EQ(readresource(handle, buffer, -5), 0);
}

TEST_F(GroupFiles, BadHandlesAreRefusedAndClosingGroupsFreesTheirHandles) {
    ASSERT_GE(addgroup("a.grp", {{"entry", "data"}}), 0);
    ASSERT_TRUE(writebytes("loose.txt", {'l'}));
    char buffer[4];
    // The values lie below the range, just past it, and inside it but with nothing opened there by
    // this test.
    for (int handle : {-1, HANDLELIMIT, 5}) {
        EXPECT_EQ(readresource(handle, buffer, 4), -1);
        EXPECT_EQ(seekresource(handle, 0, 0), -1);
        EXPECT_EQ(resourcelength(handle), -1);
        EXPECT_EQ(tellresource(handle), -1);
        closeresource(handle);
    }
    const int entry = open("entry", 0);
    const int loose = open("loose.txt", 0);
    closegroupfiles();
    EXPECT_EQ(readresource(entry, buffer, 4), -1);
    // A loose file does not depend on the groups, so its handle outlives them; it holds one byte,
    // so a request for 4 gives 1.
    EXPECT_EQ(readresource(loose, buffer, 4), 1);
    EXPECT_EQ(open("entry", 0), -1);
}

TEST_F(GroupFiles, AtMostFourGroupsAreRegistered) {
    for (int g = 0; g < GROUPLIMIT; ++g) ASSERT_GE(addgroup("g" + std::to_string(g), {{"x", "y"}}), 0);
    EXPECT_EQ(addgroup("g4", {{"late", "z"}}), -1);
    // The entry of the refused group must not be found either.
    EXPECT_EQ(open("late", 0), -1);
}

// Malformed containers: each is refused with -1 and registers nothing.
TEST_F(GroupFiles, MalformedGroupsAreRefused) {
    // The intact image has 53 bytes: 12 of signature, 4 of count, two directory records of 16, and
    // 3 + 2 bytes of data. The cases below are mostly this image with one thing changed.
    const std::vector<uint8_t> good = groupimage({{"a", "abc"}, {"b", "de"}});
    // Replaces bytes 12 to 15, the entry count, and keeps everything else.
    auto withcount = [&](int32_t count) {
        std::vector<uint8_t> image(good.begin(), good.begin() + 12);
        appendint32(image, count);
        image.insert(image.end(), good.begin() + 16, good.end());
        return image;
    };
    // Replaces the size of one entry, the last 4 bytes of its 16-byte record. For entry 1 that is
    // 16 + 16 + 12 = byte 44.
    auto withsize = [&](int entry, int32_t size) {
        std::vector<uint8_t> image = good;
        std::vector<uint8_t> field;
        appendint32(field, size);
        std::copy(field.begin(), field.end(), image.begin() + 16 + 16 * entry + 12);
        return image;
    };
    std::vector<uint8_t> badsignature = good;
    badsignature[0] = 'b';
    // The cut at 40 falls inside the second record, which runs from 32 to 48. A first size of 4
    // makes 4 + 2 = 6 bytes of data where 5 exist. With 0x7FFFFFF0 the sum of sizes and header
    // passes the int32 range, and so does 16 times the huge count.
    const struct {
        const char *what;
        std::vector<uint8_t> image;
    } cases[] = {
        {"empty file", {}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"wrong signature", badsignature},
        {"negative count", withcount(-1)},
        {"count beyond the file", withcount(1000)},
        {"huge count", withcount(0x7FFFFFFF)},
        {"truncated directory", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"negative size", withsize(1, -2)},
        {"sizes beyond the file", withsize(0, 4)},
        {"size near the int32 limit", withsize(0, 0x7FFFFFF0)},
        {"zip archive", {'P', 'K', 3, 4, 0, 0, 0, 0}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_TRUE(writebytes("bad.grp", test.image));
        EXPECT_EQ(addgroupfile("bad.grp"), -1);
        // Mode 2 searches the groups alone, so a refused group that had left entries behind would
        // be found here.
        EXPECT_EQ(open("a", 2), -1);
    }
    EXPECT_EQ(addgroupfile("does-not-exist.grp"), -1);
    // Nothing was registered: all four group slots are still free.
    for (int g = 0; g < GROUPLIMIT; ++g) ASSERT_GE(addgroup("g" + std::to_string(g), {{"x", "y"}}), 0);
    // Trailing bytes after the data and empty entries are fine.
    closegroupfiles();
    std::vector<uint8_t> trailing = groupimage({{"empty", ""}, {"full", "xyz"}});
    trailing.push_back('!');
    ASSERT_TRUE(writebytes("trailing.grp", trailing));
    ASSERT_GE(addgroupfile("trailing.grp"), 0);
    // An empty entry opens like any other and has length 0; a handle of -1 would give length -1.
    EXPECT_EQ(resourcelength(open("empty", 0)), 0);
    EXPECT_EQ(readall(open("full", 0)), "xyz");
}

TEST_F(GroupFiles, TheSixtyFifthHandleEndsTheProgram) {
    ASSERT_GE(addgroup("a.grp", {{"entry", "data"}}), 0);
    // The block runs in a child process, so its handles do not count in this one. Standard output
    // is sent to standard error, the only stream EXPECT_EXIT matches. Exit code 1 means one of the
    // first HANDLELIMIT opens failed and 2 that the one after them returned; the expected end is
    // code 0 with the message.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            for (int i = 0; i < HANDLELIMIT; ++i)
                if (openresource("entry", 0) < 0) std::exit(1);
            openresource("entry", 0);
            std::exit(2);
        },
        ::testing::ExitedWithCode(0), "TOO MANY FILES OPEN IN FILE GROUPING SYSTEM!");
}

}  // namespace
