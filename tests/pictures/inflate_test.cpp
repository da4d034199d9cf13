// Inflate against Python's zlib, in one piece and in small pieces, and its refusal of damaged streams.
#include "pictures/inflate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/logcapture.h"
#include "tests/support/oracle.h"

namespace {

// Random and repetitive data compressed at every level and with every strategy, as raw deflate
// ("<name>.raw" and "<name>.z"). Made once per run: the corpus comes from a fixed seed.
const std::string &zlibcorpus() {
    // An empty string stands for a failed Python run, and each test checks for it before reading
    // any file.
    static const std::string directory = [] {
        const std::string made = makescratchdirectory("inflate");
        // Five sources, ten levels and five strategies give 250 pairs, named like "text-6d". The
        // window setting of -15 means a 32 KB window and no zlib header or checksum.
        const bool ran = runpython(made, R"(
import random, zlib
rng = random.Random(19)
words = [bytes(rng.choice(b'abcdefghij ') for _ in range(rng.randrange(1, 9))) for _ in range(200)]
sources = {
    'random': bytes(rng.getrandbits(8) for _ in range(70000)),
    'text': b' '.join(rng.choice(words) for _ in range(40000)),
    'runs': b''.join(bytes([rng.randrange(4)]) * rng.randrange(1, 300) for _ in range(2000)),
    'empty': b'',
    'one': b'x',
}
for name, data in sources.items():
    for level in range(10):
        for strategy, tag in ((zlib.Z_DEFAULT_STRATEGY, 'd'), (zlib.Z_FILTERED, 'f'),
                              (zlib.Z_HUFFMAN_ONLY, 'h'), (zlib.Z_RLE, 'r'), (zlib.Z_FIXED, 'x')):
            c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
            packed = c.compress(data) + c.flush()
            stem = '%s-%d%s' % (name, level, tag)
            open(stem + '.raw', 'wb').write(data)
            open(stem + '.z', 'wb').write(packed)
open('list.txt', 'w').write('\n'.join('%s-%d%s' % (n, l, t) for n in sources for l in range(10) for t in 'dfhrx'))
)");
        return ran ? made : std::string();
    }();
    return directory;
}

std::vector<std::string> corpusnames() {
    std::vector<std::string> names;
    const std::vector<uint8_t> list = readfilebytes(zlibcorpus() + "/list.txt");
    std::string name;
    for (uint8_t c : list) {
        if (c == '\n') {
            names.push_back(name);
            name.clear();
        } else {
            name += static_cast<char>(c);
        }
    }
    // The list has no newline after its last name, so that name is still pending when the loop
    // ends.
    if (!name.empty()) names.push_back(name);
    return names;
}

TEST(Inflate, DecodesWhatZlibPacksAtEveryLevelAndStrategy) {
    ASSERT_FALSE(zlibcorpus().empty());
    const std::vector<std::string> names = corpusnames();
    ASSERT_EQ(names.size(), 250u);
    for (const std::string &name : names) {
        const std::vector<uint8_t> raw = readfilebytes(zlibcorpus() + "/" + name + ".raw");
        const std::vector<uint8_t> packed = readfilebytes(zlibcorpus() + "/" + name + ".z");
        // The spare byte lets a decoder that writes one byte too many show up as a wrong count
        // instead of running out of room.
        std::vector<uint8_t> out(raw.size() + 1);
        const int64_t got = inflatebuffer(packed.data(), packed.size(), out.data(), out.size());
        ASSERT_EQ(got, static_cast<int64_t>(raw.size())) << name;
        out.resize(raw.size());
        EXPECT_TRUE(out == raw) << name;
        // The exact size fits too: the block's end needs no room of its own.
        EXPECT_EQ(inflatebuffer(packed.data(), packed.size(), out.data(), raw.size()),
                  static_cast<int64_t>(raw.size())) << name;
    }
}

// Feeds the input a few bytes at a time and takes the output a few bytes at a time.
struct Pieces {
    // Borrowed, so the vector must outlive the decoding. The next field is the offset of the first
    // byte not yet handed out, and piece is the size of the coming portion.
    const std::vector<uint8_t> *packed;
    size_t next;
    size_t piece;
};

// The decoder calls this for more input, and false tells it that there is none left.
bool nextpiece(InflateRec &state) {
    auto &pieces = *static_cast<Pieces *>(state.refillcontext);
    if (pieces.next >= pieces.packed->size()) return false;
    const size_t count = std::min(pieces.piece, pieces.packed->size() - pieces.next);
    // The decoder reads straight from the packed vector, so its position must go back to 0 with
    // each new piece.
    state.input = pieces.packed->data() + pieces.next;
    state.inputsize = count;
    state.inputposition = 0;
    pieces.next += count;
    // Sizes run 3, 4, 5, 6, 7, 1, 2 and round again, so piece borders fall at many places within
    // codes and headers.
    pieces.piece = pieces.piece % 7 + 1;
    return true;
}

TEST(Inflate, ResumesAcrossInputPiecesAndOutputLimits) {
    ASSERT_FALSE(zlibcorpus().empty());
    for (const char *name : {"text-6d", "random-0d", "runs-9r", "text-1x", "random-9h"}) {
        const std::vector<uint8_t> raw = readfilebytes(zlibcorpus() + "/" + name + ".raw");
        const std::vector<uint8_t> packed = readfilebytes(zlibcorpus() + "/" + name + ".z");
        std::vector<uint8_t> out(raw.size());
        Pieces pieces{&packed, 0, 3};
        InflateRec state;
        // Starting without input makes even the first byte come through the refill function.
        inflatestart(state, nullptr, 0, out.data());
        state.refill = nextpiece;
        state.refillcontext = &pieces;
        int result = 1;
        // A result of 1 means that the output limit was reached with the stream unfinished, and 0
        // that it ended. The first limit of 0 leaves no room at all, and later ones rise by 997 up
        // to the full size.
        for (size_t limit = 0; result == 1; limit = std::min(out.size(), limit + 997))
            result = inflateoutput(state, limit);
        EXPECT_EQ(result, 0) << name;
        EXPECT_EQ(state.outputposition, raw.size()) << name;
        EXPECT_TRUE(out == raw) << name;
    }
}

TEST(Inflate, RefusesDamagedStreams) {
    struct Case {
        const char *what;
        std::vector<uint8_t> stream;
    };
    // In the stored blocks the length 5 must be followed by its complement, FA FF; FA F0 breaks
    // that. The byte 07 sets the final bit and block type 3, which deflate reserves.
    const Case cases[] = {
        // Fixed block: literal 'a', then length 3 at distance 2 while only one byte exists.
        {"distance beyond the data", {0x4B, 0x04, 0x42, 0x00}},
        {"stored length check", {0x01, 0x05, 0x00, 0xFA, 0xF0, 'h', 'e', 'l', 'l', 'o'}},
        {"stored block cut short", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e'}},
        {"reserved block type", {0x07}},
        // Dynamic block whose code-length code gives four codes of length 1: over-subscribed.
        {"over-subscribed code", {0x05, 0x00, 0x92, 0x04}},
        // Dynamic block whose code-length code has a single code of length 2: incomplete.
        {"incomplete code", {0x05, 0x00, 0x04, 0x00}},
        {"ends inside a block", {0x4B, 0x04}},
        {"nothing at all", {}},
    };
    // None of the streams could fill 64 bytes, so a refusal cannot come from lack of room.
    uint8_t out[64];
    for (const Case &c : cases)
        EXPECT_EQ(inflatebuffer(c.stream.data(), c.stream.size(), out, sizeof out), -1) << c.what;
}

TEST(Inflate, SlidingKeepsTheWindowForMatches) {
    ASSERT_FALSE(zlibcorpus().empty());
    const std::vector<uint8_t> raw = readfilebytes(zlibcorpus() + "/text-9d.raw");
    const std::vector<uint8_t> packed = readfilebytes(zlibcorpus() + "/text-9d.z");
    // Twice the window leaves space for new output behind the history that matches may still reach
    // back to.
    std::vector<uint8_t> window(INFLATEWINDOWBYTES * 2), out;
    InflateRec state;
    inflatestart(state, packed.data(), packed.size(), window.data());
    size_t consumed = 0;
    int result = 1;
    while (result == 1) {
        // Sliding moves the kept bytes towards the front and returns by how far, so the mark for
        // bytes already copied has to move by the same amount.
        consumed -= inflateslide(state);
        result = inflateoutput(state, window.size());
        // Only the bytes added in this round are copied, and they must be taken now because the
        // next slide may discard them.
        out.insert(out.end(), window.begin() + static_cast<long>(consumed),
                   window.begin() + static_cast<long>(state.outputposition));
        consumed = state.outputposition;
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(out == raw);
}

}  // namespace
