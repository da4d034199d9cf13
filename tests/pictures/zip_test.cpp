// Zip archives made by Python's zipfile, read through the file layer and through the entry stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pictures/zipentry.h"
#include "pictures/zipindex.h"
#include "resources/groupfiles.h"
#include "tests/support/groupwriter.h"
#include "tests/support/logcapture.h"
#include "tests/support/oracle.h"
#include "tests/support/resourcedirectory.h"

namespace {

// Archives in every form the layer must read, each entry's bytes also written loose as
// "<archive>.<n>" in directory order, so the test compares against zipfile's own view.
const char *ARCHIVEPROGRAM = R"(
import io, random, zipfile, zlib
rng = random.Random(11)
words = [bytes(rng.choice(b'abcdefgh ') for _ in range(rng.randrange(1, 8))) for _ in range(300)]
text = b' '.join(rng.choice(words) for _ in range(60000))
noise = bytes(rng.getrandbits(8) for _ in range(5000))
entries = [('pics/Wall.png', noise), ('pics/long.txt', text), ('empty.dat', b''), ('UPPER.TXT', b'capitals')]

class Unseekable:
    def __init__(self, f): self.f = f
    def write(self, b): return self.f.write(b)
    def flush(self): self.f.flush()

def make(name, method, comment=b'', unseekable=False, items=entries):
    f = open(name, 'wb')
    z = zipfile.ZipFile(Unseekable(f) if unseekable else f, 'w', method)
    for n, d in items: z.writestr(n, d)
    z.comment = comment
    z.close()
    f.close()
    with zipfile.ZipFile(name) as z:
        for i, info in enumerate(z.infolist()):
            open('%s.%d' % (name, i), 'wb').write(z.read(info))

make('stored.zip', zipfile.ZIP_STORED)
make('deflated.zip', zipfile.ZIP_DEFLATED)
make('comment.zip', zipfile.ZIP_DEFLATED, comment=b'an archive that ends in a comment')
make('descriptor.zip', zipfile.ZIP_DEFLATED, unseekable=True)
make('descriptorcomment.zip', zipfile.ZIP_DEFLATED, comment=b'descriptors and a comment', unseekable=True)
make('later.zip', zipfile.ZIP_STORED, items=[('PICS\\WALL.PNG', b'the later one')])
)";

// Each test gets a directory in which the program has written the archives, so they and the loose
// copies are named without a path.
class ZipArchives : public ResourceDirectory {
protected:
    void SetUp() override {
        // Added groups and archives outlive a single test, so both lists are emptied before this
        // one adds its own.
        closegroupfiles();
        closeziparchives();
        const std::string directory = makescratchdirectory("zip");
        ASSERT_TRUE(runpython(directory, ARCHIVEPROGRAM));
        // A fatal failure inside a called function leaves only that function; this wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(enter(directory));
    }
    void TearDown() override {
        ResourceDirectory::TearDown();
        closeziparchives();
    }
    // The buffer is sized by the reported length and then cut to the count really read, so a short
    // read gives a shorter vector and fails the comparison. A failed read gives an empty one. The
    // reported length must not be negative, since the cast would turn it into a huge size.
    static std::vector<uint8_t> readall(int handle) {
        std::vector<uint8_t> content(static_cast<size_t>(resourcelength(handle)));
        const int32_t got = readresource(handle, content.data(), static_cast<int32_t>(content.size()));
        content.resize(got < 0 ? 0 : static_cast<size_t>(got));
        return content;
    }
    // The index is the entry's place in the zip directory: 0 is pics/Wall.png, 1 pics/long.txt, 2
    // empty.dat and 3 UPPER.TXT.
    static std::vector<uint8_t> expected(const std::string &archive, int index) {
        return readfilebytes(archive + "." + std::to_string(index));
    }
};

TEST_F(ZipArchives, EveryFormReadsAsZipfileDoes) {
    const char *names[] = {"pics/Wall.png", "pics/long.txt", "empty.dat", "UPPER.TXT"};
    for (const char *archive : {"stored.zip", "deflated.zip", "comment.zip", "descriptor.zip", "descriptorcomment.zip"}) {
        // All five archives hold the same names, so the previous one has to go, or it could answer
        // for an entry this one fails to give.
        closeziparchives();
        ASSERT_EQ(addgroupfile(archive), 0) << archive;
        for (int i = 0; i < 4; i++) {
            const int handle = open(names[i]);
            ASSERT_GE(handle, 0) << archive << " " << names[i];
            EXPECT_EQ(resourcelength(handle), static_cast<int32_t>(expected(archive, i).size()));
            EXPECT_TRUE(readall(handle) == expected(archive, i)) << archive << " " << names[i];
        }
    }
}

TEST_F(ZipArchives, NamesIgnoreCaseAndSlashesAndLaterArchivesWin) {
    ASSERT_EQ(addgroupfile("deflated.zip"), 0);
    // The escaped backslash is a single one in the name, so this asks for an entry stored as
    // pics/long.txt with both its case and its slash changed.
    EXPECT_TRUE(readall(open("PICS\\LONG.TXT")) == expected("deflated.zip", 1));
    EXPECT_TRUE(readall(open("upper.txt")) == expected("deflated.zip", 3));
    EXPECT_TRUE(readall(open("pics/wall.png")) == expected("deflated.zip", 0));
    // This archive's only entry is written in capitals with a backslash, so the stored name has to
    // be folded too, not just the one asked for.
    ASSERT_EQ(addgroupfile("later.zip"), 0);
    const std::vector<uint8_t> later = readall(open("pics/wall.png"));
    EXPECT_EQ(std::string(later.begin(), later.end()), "the later one");
    EXPECT_EQ(open("pics/missing.png"), -1);
}

TEST_F(ZipArchives, LooseFilesOverrideEntriesAndEntriesOverrideGroups) {
    ASSERT_TRUE(writebytes("loose.grp", groupimage({{"UPPER.TXT", "from the group"}})));
    ASSERT_GE(addgroupfile("loose.grp"), 0);
    ASSERT_EQ(addgroupfile("stored.zip"), 0);
    EXPECT_TRUE(readall(open("upper.txt", 2)) == expected("stored.zip", 3));
    const std::vector<uint8_t> grouped = readall(open("upper.txt", 1));
    EXPECT_EQ(std::string(grouped.begin(), grouped.end()), "from the group");
    // The loose file is written only now, so it could not have answered the two opens above. It is
    // found without adding anything again.
    ASSERT_TRUE(writebytes("UPPER.TXT", {'l', 'o', 'o', 's', 'e'}));
    const std::vector<uint8_t> loose = readall(open("UPPER.TXT", 0));
    EXPECT_EQ(std::string(loose.begin(), loose.end()), "loose");
}

TEST_F(ZipArchives, DeflatedEntryReadsInPiecesAndSeeksBack) {
    ASSERT_EQ(addgroupfile("deflated.zip"), 0);
    const std::vector<uint8_t> whole = expected("deflated.zip", 1);
    // The reads below reach 170000 + 3000 = 173000, so the text must be longer than that for each
    // of them to be full.
    ASSERT_GT(whole.size(), 200000u);
    const int handle = open("pics/long.txt");
    std::vector<uint8_t> pieces;
    uint8_t buffer[100];
    // The loop ends on 0 at the end and on a negative result alike; a failure midway shows up as
    // missing bytes in the comparison.
    for (int32_t got; (got = readresource(handle, buffer, 100)) > 0;) pieces.insert(pieces.end(), buffer, buffer + got);
    EXPECT_TRUE(pieces == whole);

    // Back by less than the window, then by more: both give the bytes read before.
    for (int32_t back : {20000, 40000, 150000}) {
        // In the first round the handle stands at the end of the text, so this already seeks back;
        // later rounds come here from further forward in the text's start and seek ahead.
        const int32_t at = seekresource(handle, 170000, 0);
        ASSERT_EQ(at, 170000);
        std::vector<uint8_t> ahead(3000);
        ASSERT_EQ(readresource(handle, ahead.data(), 3000), 3000);
        // The read left the position at 173000, so the extra 3000 makes up for it: with back =
        // 20000 the move is -23000 and ends at 150000. Deflate's window is 32768 bytes, so the
        // moves of 43000 and 153000 reach beyond it.
        ASSERT_EQ(seekresource(handle, -back - 3000, 1), 170000 - back);
        std::vector<uint8_t> again(3000);
        ASSERT_EQ(readresource(handle, again.data(), 3000), 3000);
        EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.begin() + 170000 - back)) << back;
    }
    // Seeks are held within the entry: 1000 past the end stops at the length, where a read gives 0
    // bytes, and 5 before the start stops at 0.
    EXPECT_EQ(seekresource(handle, 1000, 2), static_cast<int32_t>(whole.size()));
    EXPECT_EQ(readresource(handle, buffer, 100), 0);
    EXPECT_EQ(seekresource(handle, -5, 0), 0);
}

TEST_F(ZipArchives, HandlesTakeTheSharedStreamInTurn) {
    ASSERT_EQ(addgroupfile("comment.zip"), 0);
    const int text = open("pics/long.txt");
    const int noise = open("pics/wall.png");
    const std::vector<uint8_t> wholetext = expected("comment.zip", 1), wholenoise = expected("comment.zip", 0);
    std::vector<uint8_t> gottext, gotnoise;
    // Eight rounds of 700 ask for 5600 bytes, more than the 5000 of noise: seven reads are full
    // and the eighth gives the last 100.
    uint8_t buffer[700];
    for (int round = 0; round < 8; round++) {
        int32_t got = readresource(text, buffer, sizeof buffer);
        gottext.insert(gottext.end(), buffer, buffer + got);
        got = readresource(noise, buffer, sizeof buffer);
        gotnoise.insert(gotnoise.end(), buffer, buffer + got);
        // The read of the other entry in between must not move this handle's position.
        EXPECT_EQ(tellresource(text), static_cast<int32_t>(gottext.size()));
    }
    // Only the beginning of the text has been read, so it is compared as a prefix; the noise is
    // read to its end and its size is checked too.
    EXPECT_TRUE(std::equal(gottext.begin(), gottext.end(), wholetext.begin()));
    EXPECT_TRUE(std::equal(gotnoise.begin(), gotnoise.end(), wholenoise.begin()));
    EXPECT_EQ(gotnoise.size(), wholenoise.size());
}

// Flips bytes in the central directory of stored.zip: the n-th header's field at `field`.
void patchcentral(const char *from, const char *to, int index, int field, uint32_t value) {
    std::vector<uint8_t> bytes = readfilebytes(from);
    // The file's size stands for "not found", which the assertion after the search relies on.
    size_t at = bytes.size();
    for (size_t i = 0, seen = 0; i + 4 <= bytes.size(); i++) {
        // The count goes up only when all four signature bytes match, so index 1 passes over one
        // header and stops at the second.
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2 && seen++ == static_cast<size_t>(index)) {
            at = i;
            break;
        }
    }
    ASSERT_LT(at, bytes.size());
    // Zip fields are little-endian, lowest byte first. Four bytes are always written, even over a
    // two-byte field, so the value must also suit the field that follows.
    for (int k = 0; k < 4; k++) bytes[at + field + k] = static_cast<uint8_t>(value >> (8 * k));
    ASSERT_TRUE(writebytes(to, bytes));
}

TEST_F(ZipArchives, EncryptedAndZip64EntriesAreLeftOutWithAMessage) {
    // The upper half of the value lands on the compression method, which stays 0 as it was, for
    // stored.
    patchcentral("stored.zip", "patched.zip", 0, 8, 0x00000001);   // flags: encrypted
    // Reads the file just patched and writes it back, so both changes end up in one archive.
    patchcentral("patched.zip", "patched.zip", 1, 20, 0xFFFFFFFF);  // compressed size in zip64
    // These messages come while the archive is being added, so the capture starts before that.
    startlogcapture();
    ASSERT_EQ(addgroupfile("patched.zip"), 0);
    const std::string log = finishlogcapture();
    EXPECT_NE(log.find("zip entry pics/Wall.png is encrypted"), std::string::npos) << log;
    EXPECT_NE(log.find("zip entry pics/long.txt needs zip64 sizes"), std::string::npos) << log;
    EXPECT_EQ(open("pics/wall.png"), -1);
    EXPECT_EQ(open("pics/long.txt"), -1);
    EXPECT_TRUE(readall(open("upper.txt")) == expected("stored.zip", 3));
}

// Its local header claims more stored data than the archive holds: reading it would come up short
// of the length the layer reports.
TEST_F(ZipArchives, AnEntryRunningPastTheArchiveEndIsRefusedWithAMessage) {
    std::vector<uint8_t> bytes = readfilebytes("stored.zip");
    const std::string name = "UPPER.TXT";
    // Local headers come before the central directory, so the first match is the name in the local
    // header.
    const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(found, bytes.end());
    // A local header has 30 fixed bytes before the name.
    const size_t header = static_cast<size_t>(found - bytes.begin()) - 30;
    // Offsets 18 and 22 hold the compressed and the full size, which agree for a stored entry.
    // 1000000 is 0x0F4240, written as 40 42 0F 00.
    for (size_t field : {size_t{18}, size_t{22}})
        for (int k = 0; k < 4; k++) bytes[header + field + k] = static_cast<uint8_t>(1000000 >> (8 * k));
    ASSERT_TRUE(writebytes("overlong.zip", bytes));
    // The central directory is unchanged, so the archive is still accepted; the entry is refused
    // only when it is opened.
    ASSERT_EQ(addgroupfile("overlong.zip"), 0);
    startlogcapture();
    EXPECT_EQ(open("upper.txt"), -1);
    const std::string log = finishlogcapture();
    EXPECT_NE(log.find("zip entry upper.txt does not fit the archive"), std::string::npos) << log;
    EXPECT_TRUE(readall(open("pics/long.txt")) == expected("stored.zip", 1));
}

TEST_F(ZipArchives, FilesWithoutADirectoryAreRefused) {
    std::vector<uint8_t> cut = readfilebytes("comment.zip");
    // The directory and its end record lie at the end of a zip, so half the file keeps valid local
    // headers but loses both.
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(writebytes("cut.zip", cut));
    EXPECT_EQ(addgroupfile("cut.zip"), -1);
    // A local header signature alone is not enough to be taken as an archive.
    ASSERT_TRUE(writebytes("junk.zip", {'P', 'K', 3, 4, 1, 2, 3}));
    EXPECT_EQ(addgroupfile("junk.zip"), -1);
    EXPECT_EQ(addgroupfile("absent.zip"), -1);
}

}  // namespace
