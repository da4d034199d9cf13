// The zip and deflate writers: Python's zipfile and zlib read what they write.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/groupwriter.h"
#include "tests/support/logcapture.h"
#include "tests/support/oracle.h"
#include "tools/builder/deflatewriter.h"
#include "tools/builder/zipwriter.h"

namespace {

// Writes an archive and two bare deflate streams to a scratch directory, then has a Python script
// read them back and compare them with the same text. The script's asserts carry most of the
// checks and reach this test through the result of runpython().
TEST(ZipWriter, PythonReadsTheArchiveAndItsEntries) {
    const std::string directory = makescratchdirectory("zipwriter");
    std::string text;
    // The text repeats every 37 lines, or 730 bytes, well within deflate's 32 KiB window. Its
    // 78916 bytes are more than one stored block of at most 65535 can hold.
    for (int i = 0; i < 4000; i++) text += "line " + std::to_string(i % 37) + " of the text\n";
    const ZipEntrySource entries[] = {{"stored.txt", ByteBuffer(text.begin(), text.begin() + 1000), false},
                                    {"dir/deflated.txt", ByteBuffer(text.begin(), text.end()), true},
                                    {"empty", {}, true}};
    ASSERT_TRUE(writebytes(directory + "/written.zip", encodezip(entries, "a comment")));
    ASSERT_TRUE(writebytes(directory + "/text.txt", ByteBuffer(text.begin(), text.end())));
    const ByteBuffer fixed = deflatefixed(reinterpret_cast<const uint8_t *>(text.data()), text.size());
    const ByteBuffer stored = deflatestored(reinterpret_cast<const uint8_t *>(text.data()), text.size());
    ASSERT_TRUE(writebytes(directory + "/fixed.raw", fixed));
    ASSERT_TRUE(writebytes(directory + "/stored.raw", stored));
    // Fixed codes spend at least 8 bits on a literal, so only matches against earlier text can
    // bring the size under a quarter.
    EXPECT_LT(fixed.size(), text.size() / 4);
    EXPECT_TRUE(runpython(directory, R"(
import zipfile, zlib
text = open('text.txt', 'rb').read()
z = zipfile.ZipFile('written.zip')
assert z.testzip() is None
assert [i.filename for i in z.infolist()] == ['stored.txt', 'dir/deflated.txt', 'empty']
assert [i.compress_type for i in z.infolist()] == [0, 8, 8]
assert z.read('stored.txt') == text[:1000] and z.read('dir/deflated.txt') == text and z.read('empty') == b''
assert z.comment == b'a comment'
for name in ('fixed.raw', 'stored.raw'):
    assert zlib.decompress(open(name, 'rb').read(), -15) == text, name
)"));
}

}  // namespace
