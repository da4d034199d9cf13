// Packed record streams: the block packer against a plain reference coder, the delta framing,
// the block sizes, round trips, damaged and cut streams, and the work buffers in the cache.
#include "resources/packed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "resources/cache.h"
#include "resources/groupfiles.h"
#include "tests/support/logcapture.h"

namespace {

constexpr int32_t TESTCACHEBYTES = 1 << 20;
// The whole cache of these tests. Its size matters to the last test, which requests all of it in
// one piece to push everything else out.
alignas(16) uint8_t cacheblock[TESTCACHEBYTES];

// The block layout written out plainly from its description: a string dictionary, codes as
// bit strings, least significant bit first.
std::vector<uint8_t> referencepack(const std::vector<uint8_t>& input) {
    // The result is a 4-byte header, the unpacked length n and the code count k as little-endian
    // 16-bit values, followed by the codes or, when k is 0, by the input itself.
    const int32_t n = static_cast<int32_t>(input.size());
    const std::string text(input.begin(), input.end());
    std::map<std::string, int32_t> dictionary;
    for (int c = 0; c < 256; ++c) dictionary[std::string(1, static_cast<char>(c))] = c;
    std::vector<bool> bits;
    // The next free code, which is also the number of codes in use; it decides how wide the next
    // code is written.
    int32_t m = 256;
    // Writes a code below m in w bits, where 2^w is the first power of two not below m, or in w -
    // 1 when the top bit can be inferred. If the lower bits exceed those of m - 1, setting the top
    // bit would give a code not yet in use, so it must be 0. With m = 257, code 65 takes 8 bits,
    // while 0 and 256 take 9 because their lower 8 bits are equal.
    auto write = [&](int32_t code) {
        int32_t a = 1;
        while (a < m) a <<= 1;
        int32_t w = 0;
        while ((1 << w) < a) ++w;
        const int32_t half = a / 2;
        const int32_t count = (code % half) > ((m - 1) % half) ? w - 1 : w;
        for (int32_t b = 0; b < count; ++b) bits.push_back(((code >> b) & 1) != 0);
    };
    size_t at = 0;
    int32_t last = 0;
    while (true) {
        // Takes the longest known string. A match of 1 needs no lookup since all single bytes are
        // in the dictionary, and growing byte by byte works because a string is only added after
        // its shorter beginning.
        size_t matched = 1;
        while (at + matched < text.size() && dictionary.count(text.substr(at, matched + 1))) ++matched;
        last = dictionary[text.substr(at, matched)];
        const char after = at + matched < text.size() ? text[at + matched] : '\0';
        // The string just matched plus the byte after it gets code m. At the end of the input a
        // zero stands in for that byte, which does no harm because the loop ends before the entry
        // can be used.
        dictionary[text.substr(at, matched) + after] = m;
        write(last);
        ++m;
        at += matched;
        // Once the codes alone take n bytes, the block with its header is longer than the input
        // and will be stored, so going on is pointless.
        if (at >= text.size() || static_cast<int32_t>(bits.size()) >= 8 * n) break;
    }
    // The last code is written twice, the second time with m already one higher, so its width can
    // differ. Forty bytes of 7 give nine codes in the loop and this one: 8 + 8 * 9 + 9 = 89 bits,
    // k = 265.
    write(last);
    // The 32 bits are the header, and the 7 rounds up to whole bytes: (32 + 89 + 7) / 8 = 16 for
    // the forty equal bytes.
    const int32_t packed = (32 + static_cast<int32_t>(bits.size()) + 7) / 8;
    // A tie is stored as well; packing has to save at least one byte.
    const bool stored = packed >= n;
    const int32_t codes = stored ? 0 : m;
    std::vector<uint8_t> out(static_cast<size_t>(stored ? n + 4 : packed), 0);
    out[0] = static_cast<uint8_t>(n);
    out[1] = static_cast<uint8_t>(n >> 8);
    out[2] = static_cast<uint8_t>(codes);
    out[3] = static_cast<uint8_t>(codes >> 8);
    if (stored) {
        std::copy(input.begin(), input.end(), out.begin() + 4);
        return out;
    }
    for (size_t b = 0; b < bits.size(); ++b)
        if (bits[b]) out[4 + b / 8] |= static_cast<uint8_t>(1 << (b % 8));
    return out;
}

// A stream written to a file and the blocks it holds.
struct Stream {
    std::string path;
    std::vector<uint8_t> bytes;
    // Block lengths L and the unpacked lengths n of their headers.
    std::vector<std::pair<int32_t, int32_t>> blocks() const {
        std::vector<std::pair<int32_t, int32_t>> found;
        // Each block is a 2-byte length L, which does not count itself, and then L bytes that
        // begin with the 4-byte header. The 6 makes sure that length and header are there before
        // they are read.
        for (size_t at = 0; at + 6 <= bytes.size();) {
            const int32_t length = bytes[at] | bytes[at + 1] << 8;
            found.emplace_back(length, bytes[at + 2] | bytes[at + 3] << 8);
            at += 2 + static_cast<size_t>(length);
        }
        return found;
    }
};

// Gives each test a freshly set up cache and a scratch directory, and takes records through real
// files: write packs them and returns the bytes of the file, read unpacks a file through a
// resource handle.
class Packed : public testing::Test {
protected:
    void SetUp() override {
        initcache(cacheblock, TESTCACHEBYTES);
        directory = makescratchdirectory("packed");
    }
    // The last test hands the cache the addresses of its own local variables, which no longer
    // exist here, so the cache is set up anew before anything else uses it.
    void TearDown() override { initcache(cacheblock, TESTCACHEBYTES); }

    Stream write(const void* records, int32_t size, int32_t count) {
        Stream stream;
        stream.path = directory + "/stream" + std::to_string(written++);
        FILE* file = std::fopen(stream.path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        writepacked(records, size, count, file);
        // Closing flushes the file, so the second open sees all of it.
        std::fclose(file);
        FILE* in = std::fopen(stream.path.c_str(), "rb");
        // An int, since a byte of 0xFF must stay distinct from EOF.
        int c;
        while ((c = std::fgetc(in)) != EOF) stream.bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(in);
        return stream;
    }
    // Returns what readpacked does: the count passed in, or -1 for a bad stream. The handle is
    // closed in both cases, so tests that read many damaged files do not use up the handles.
    int32_t read(const std::string& path, void* records, int32_t size, int32_t count) {
        const int handle = openresource(path.c_str(), 0);
        EXPECT_GE(handle, 0);
        const int32_t result = readpacked(records, size, count, handle);
        closeresource(handle);
        return result;
    }
    std::string writebytes(const std::vector<uint8_t>& bytes) {
        const std::string path = directory + "/raw" + std::to_string(written++);
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
    std::string directory;
    // Numbers the files of both writers, so no file of a test overwrites an earlier one.
    int written = 0;
};

// Repeatable pseudo-random bytes from 0 to alphabet - 1. They come from the upper half of the seed
// because the low bits of such a generator repeat after very few steps.
std::vector<uint8_t> pattern(size_t length, uint32_t seed, int alphabet) {
    std::vector<uint8_t> bytes(length);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>((seed >> 16) % static_cast<uint32_t>(alphabet));
    }
    return bytes;
}

TEST_F(Packed, BlocksMatchTheReferenceCoderBitForBit) {
    // Small alphabets compress and reach long codes and the width changes; a wide one is stored.
    const std::vector<std::vector<uint8_t>> inputs = {
        std::vector<uint8_t>(40, 7),
        pattern(300, 1, 2),
        pattern(5000, 2, 4),
        pattern(16384, 3, 3),
        pattern(16384, 4, 256),
        {'A', 'B', 'A', 'B', 'A', 'B', 'A', 'B', 'A', 'B', 'A', 'B', 'A', 'B', 'A', 'A', 'A', 'A'},
    };
    std::vector<uint8_t> out(PACKEDBLOCKLIMIT);
    for (const auto& input : inputs) {
        const int32_t length = packblock(input.data(), static_cast<int32_t>(input.size()), out.data());
        const std::vector<uint8_t> expected = referencepack(input);
        // The length has to agree first, since the next line takes that many bytes from the output
        // buffer.
        ASSERT_EQ(length, static_cast<int32_t>(expected.size())) << input.size();
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + length), expected) << input.size();
        ASSERT_EQ(unpackblock(out.data(), length), static_cast<int32_t>(input.size()));
        EXPECT_EQ(std::vector<uint8_t>(unpackedblock(), unpackedblock() + input.size()), input);
    }
}

TEST_F(Packed, EqualRecordsStoreTheFirstAndZerosAndTheBlockCompresses) {
    uint8_t records[10][4];
    for (auto& record : records)
        for (auto& b : record) b = 0x5A;
    const Stream stream = write(records, 4, 10);
    ASSERT_EQ(stream.blocks().size(), 1u);
    const auto [length, n] = stream.blocks()[0];
    EXPECT_EQ(n, 40);
    EXPECT_LT(length, 40);
    // The stream starts with L, n and k, two bytes each, so k is at byte 4; 0 would mark a stored
    // block.
    EXPECT_NE(stream.bytes[4] | stream.bytes[5] << 8, 0) << "code count of a packed block";
    // unpackblock takes the block from its header on, so the 2 bytes of L are skipped.
    ASSERT_EQ(unpackblock(stream.bytes.data() + 2, length), 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(unpackedblock()[i], i < 4 ? 0x5A : 0) << i;

    uint8_t back[10][4] = {};
    EXPECT_EQ(read(stream.path, back, 4, 10), 10);
    EXPECT_EQ(std::memcmp(back, records, sizeof records), 0);
}

TEST_F(Packed, BlockSizesFollowTheRecordSize) {
    struct Case {
        int32_t size, count;
        std::vector<int32_t> unpacked;  // n of each block
        const char* what;
    };
    // An empty list stands for the sprite table, whose twelve blocks are checked by number, first
    // and last. A block holds up to 16384 bytes, so the record of 20000 splits into 16384 + 3616.
    // Of 44-byte records 16384 / 44 = 372 fit whole, and after 11 such blocks 4096 - 4092 = 4 are
    // left.
    const Case cases[] = {
        {1, 1, {1}, "one byte"},
        {20000, 1, {16384, 3616}, "a record above the block size goes as single bytes"},
        {16384, 3, {16384, 16384, 16384}, "a record of the block size goes one per block"},
        {44, 4096, {}, "the sprite table"},
        {6, 0, {6}, "a count of 0 still holds one record"},
    };
    for (const Case& c : cases) {
        // A count of 0 still reads and writes one record, so the data must have room for it.
        const int32_t records = c.count < 1 ? 1 : c.count;
        const std::vector<uint8_t> data = pattern(static_cast<size_t>(c.size) * records, 9, 256);
        const Stream stream = write(data.data(), c.size, c.count);
        std::vector<int32_t> unpacked;
        for (const auto& [length, n] : stream.blocks()) unpacked.push_back(n);
        if (c.unpacked.empty()) {
            // 372 records of 44 bytes fill a block; the rest go into the last one.
            ASSERT_EQ(unpacked.size(), 12u) << c.what;
            EXPECT_EQ(unpacked[0], 372 * 44) << c.what;
            EXPECT_EQ(unpacked.back(), (4096 - 11 * 372) * 44) << c.what;
        } else {
            EXPECT_EQ(unpacked, c.unpacked) << c.what;
        }
        std::vector<uint8_t> back(data.size(), 0);
        // The result is the count passed in, so it is 0 for a count of 0 even though one record
        // was filled.
        EXPECT_EQ(read(stream.path, back.data(), c.size, c.count), c.count) << c.what;
        EXPECT_EQ(back, data) << c.what;
    }
    // An empty array of records above the block size is no single bytes, so only its first byte goes.
    const std::vector<uint8_t> large = pattern(20000, 10, 256);
    const Stream empty = write(large.data(), 20000, 0);
    ASSERT_EQ(empty.blocks().size(), 1u);
    EXPECT_EQ(empty.blocks()[0].second, 1);
    std::vector<uint8_t> firstonly(large.size(), 0);
    EXPECT_EQ(read(empty.path, firstonly.data(), 20000, 0), 0);
    EXPECT_EQ(firstonly[0], large[0]);
    // All bytes after the first are still the zeros they were set to, so the reader wrote one byte
    // only.
    EXPECT_EQ(std::count(firstonly.begin() + 1, firstonly.end(), 0), 19999);
    // A one-byte block cannot be shorter packed: it is stored, L = 5.
    const uint8_t one = 200;
    // Packed, it would be 4 bytes of header and code 200 twice in 8 bits, 6 bytes in all; stored,
    // it is 4 + 1 = 5.
    const Stream single = write(&one, 1, 1);
    EXPECT_EQ(single.bytes, (std::vector<uint8_t>{5, 0, 1, 0, 0, 0, 200}));
}

TEST_F(Packed, RecordsAreStoredAsDifferencesAcrossBlocks) {
    // Counting records: every difference is 1 in the low byte, whatever the block.
    std::vector<uint16_t> counting(20000);
    for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint16_t>(i * 257);
    const Stream stream = write(counting.data(), 2, 20000);
    // A block takes 8192 records of 2 bytes, so 20000 records make two full blocks and one of
    // 3616.
    ASSERT_EQ(stream.blocks().size(), 3u);
    const auto [length, n] = stream.blocks()[1];
    const size_t second = 2 + static_cast<size_t>(stream.blocks()[0].first);
    ASSERT_EQ(unpackblock(stream.bytes.data() + second + 2, length), n);
    // The second block starts with record 8192 less record 8191, byte by byte.
    EXPECT_EQ(unpackedblock()[0], 1);
    // Bytes are subtracted one by one with no borrow between them. Record 8192 is 0x2000 and
    // record 8191 is 0x1EFF, so the low byte gives 0x00 - 0xFF = 1 after wrapping and the high
    // byte 0x20 - 0x1E = 2.
    EXPECT_EQ(unpackedblock()[1], static_cast<uint8_t>((counting[8192] >> 8) - (counting[8191] >> 8)));
    EXPECT_EQ(unpackedblock()[2], 1);
    EXPECT_LT(stream.bytes.size(), 2000u);
    std::vector<uint16_t> back(20000);
    EXPECT_EQ(read(stream.path, back.data(), 2, 20000), 20000);
    EXPECT_EQ(back, counting);
}

TEST_F(Packed, CutOrDamagedStreamsGiveMinusOne) {
    const std::vector<uint8_t> data = pattern(40000, 5, 5);
    const Stream stream = write(data.data(), 40, 1000);
    const auto blocks = stream.blocks();
    // 409 records of 40 bytes fit a block, so 1000 records make blocks of 409, 409 and 182.
    ASSERT_EQ(blocks.size(), 3u);
    std::vector<uint8_t> back(data.size());
    // Cut inside the second block, and right after its length.
    const size_t second = 2 + static_cast<size_t>(blocks[0].first);
    // The first cut splits the length field of the second block, and the final one takes only the
    // last byte of the stream, so even a nearly whole last block must be refused.
    for (const size_t cut : {second + 1, second + 2, second + 2 + blocks[1].first / 2, stream.bytes.size() - 1}) {
        const std::string path = writebytes({stream.bytes.begin(), stream.bytes.begin() + cut});
        EXPECT_EQ(read(path, back.data(), 40, 1000), -1) << cut;
    }
    // The first block is already filled when the second cannot be read.
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + blocks[0].second),
              std::vector<uint8_t>(data.begin(), data.begin() + blocks[0].second));

    // Headers and lengths that no writer makes.
    struct Damage {
        size_t offset;  // of an int16 in the first block: L, then n, then k
        uint16_t value;
        const char* what;
    };
    // The first block really has n = 409 * 40 = 16360, so 16000 is a possible length but not the
    // one these records need. 0x8000 is -32768 as an int16. A k of 1 is neither 0 for stored nor
    // above the 256 single-byte codes.
    const Damage damages[] = {
        {0, 3, "block length below a header"},
        {0, 0x7FFF, "block length beyond a packed block"},
        {2, 16000, "unpacked length not the records'"},
        {2, 0x8000, "negative unpacked length"},
        {4, 1, "code count below the first free code"},
        {4, 0x7FFF, "more codes than bytes"},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = stream.bytes;
        bytes[d.offset] = static_cast<uint8_t>(d.value);
        bytes[d.offset + 1] = static_cast<uint8_t>(d.value >> 8);
        EXPECT_EQ(read(writebytes(bytes), back.data(), 40, 1000), -1) << d.what;
    }
    // A stored block whose length disagrees with its header.
    const uint8_t stored[] = {4, 0, 1, 0, 0, 0};
    EXPECT_EQ(unpackblock(stored, 4), -1);
    const uint8_t storedlong[] = {1, 0, 0, 0, 9, 9};
    // With k = 0 and n = 1 the block must be 4 + 1 = 5 bytes long, but 6 are given.
    EXPECT_EQ(unpackblock(storedlong, 6), -1);
}

TEST_F(Packed, BitFlipsNeverExpandPastTheBlock) {
    const std::vector<uint8_t> data = pattern(3000, 6, 6);
    std::vector<uint8_t> block(PACKEDBLOCKLIMIT);
    const int32_t length = packblock(data.data(), 3000, block.data());
    // A stored block has no codes to damage, so the test needs one that was really packed.
    ASSERT_LT(length, 3000);
    // Starting at bit 32 leaves n and k intact, so only codes change. A step of 7 reaches every
    // bit position within a byte in turn.
    for (int32_t bit = 32; bit < length * 8; bit += 7) {
        std::vector<uint8_t> flipped(block.begin(), block.begin() + length);
        flipped[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
        const int32_t n = unpackblock(flipped.data(), length);
        // A flipped bit may give other bytes without being noticed; what must hold is that the
        // block is refused or yields exactly n bytes.
        EXPECT_TRUE(n == -1 || n == 3000) << bit;
    }
}

TEST_F(Packed, WorkBuffersStayInTheCacheEvictableBetweenCalls) {
    const std::vector<uint8_t> data = pattern(50000, 7, 4);
    write(data.data(), 50, 1000);
    for (int i = 0; i < PACKWORKBUFFERS; ++i) {
        ASSERT_TRUE(cacheholds(&packworkbuffers[i])) << i;
        // After the call each lock is back at 1, which lets the cache take the buffer, as the
        // large allocation below shows.
        EXPECT_EQ(packworklocks[i], 1) << i;
    }
    const int32_t placed = cacheallocations;
    // 327 records of 50 bytes fit a block, so this call writes four blocks, and buffers placed
    // anew for each would raise the counter.
    const Stream again = write(data.data(), 50, 1000);
    EXPECT_EQ(cacheallocations, placed) << "the buffers are reused, nothing is placed per block";
    // The cache may take them back; the next call places them again.
    uint8_t* big = nullptr;
    uint8_t lock = 1;
    // Asks for the entire cache, which leaves no room for the work buffers; evicting one sets its
    // pointer to null. The lock of 1 lets the read below take the space back.
    allocache(&big, TESTCACHEBYTES, &lock);
    EXPECT_EQ(packworkbuffers[0], nullptr);
    std::vector<uint8_t> back(data.size());
    EXPECT_EQ(read(again.path, back.data(), 50, 1000), 1000);
    EXPECT_EQ(back, data);
}

}  // namespace
