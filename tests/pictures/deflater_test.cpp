// Our deflate against Python's zlib: every stream inflates to its input, matches of every reach
// and length included, and repetitive data packs small.
#include "pictures/deflater.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

namespace {

// Buffers are packed with zlibcompress(), written to a scratch directory and inflated by a single
// Python process, whose output files are read back and compared with the input. Python must have
// exited successfully before its files are read. The packed sizes are kept in the order of the
// cases, and the final limits pick them by position.
constexpr const char* INFLATER = R"(import sys, zlib
for name in sys.argv[1:]:
    with open(name, 'rb') as f:
        data = zlib.decompress(f.read())
    with open(name + '.out', 'wb') as f:
        f.write(data)
)";

std::vector<uint8_t> noise(size_t length, uint32_t seed) {
    std::vector<uint8_t> bytes(length);
    for (auto& b : bytes) {
        // The top byte is taken because the low bits of such a generator repeat after short
        // cycles. The same seed gives the same bytes: seed 1 starts with 60.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

TEST(Deflater, PythonZlibInflatesEveryStreamToItsInput) {
    // The size limits at the end use positions 2, 3 and 4, so new cases belong at the end.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"one", {0xFF}});
    cases.push_back({"noise", noise(100000, 1)});
    cases.push_back({"run", std::vector<uint8_t>(70000, 9)});
    // A block repeated at exactly the farthest reach, and one just beyond it.
    std::vector<uint8_t> far = noise(32768, 2);
    std::vector<uint8_t> farthest = far;
    farthest.insert(farthest.end(), far.begin(), far.end());
    cases.push_back({"farthest", farthest});
    std::vector<uint8_t> beyond = noise(32769, 3);
    beyond.insert(beyond.end(), beyond.begin(), beyond.begin() + 1000);
    cases.push_back({"beyond", beyond});
    // Every match length from 3 to 300 after a varied prefix.
    std::vector<uint8_t> lengths;
    // The 0xAA between the copies puts each match at a distance of its length plus one. Deflate
    // matches stop at 258 bytes, so longer pieces need more than one.
    for (int length = 3; length <= 300; ++length) {
        const std::vector<uint8_t> piece = noise(static_cast<size_t>(length), static_cast<uint32_t>(length));
        lengths.insert(lengths.end(), piece.begin(), piece.end());
        lengths.push_back(0xAA);
        lengths.insert(lengths.end(), piece.begin(), piece.end());
    }
    cases.push_back({"lengths", lengths});

    const std::string directory = makescratchdirectory("deflater");
    std::vector<std::string> arguments{"/usr/bin/python3", "-c", INFLATER};
    std::vector<size_t> sizes;
    for (const auto& [name, input] : cases) {
        const std::vector<uint8_t> stream = zlibcompress(input.data(), input.size());
        sizes.push_back(stream.size());
        const std::string path = directory + "/" + name + ".z";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Python starts.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()),
                                                    static_cast<std::streamsize>(stream.size()));
        arguments.push_back(path);
    }
    const pid_t child = spawnprocess(arguments, {}, directory, directory + "/python.txt");
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitforprocess(child, SLOWDEADLINE), 0) << readwholefile(directory + "/python.txt");
    for (const auto& [name, input] : cases) {
        const std::string back = readwholefile(directory + "/" + name + ".z.out");
        EXPECT_EQ(back, std::string(input.begin(), input.end())) << name;
    }
    EXPECT_LT(sizes[3], 1000u) << "a long run packs to almost nothing";
    // Noise does not shrink, so 65536 bytes fit this limit only if the second half became matches.
    EXPECT_LT(sizes[4], 40000u) << "the repeat at the farthest reach is found";
    // Fixed codes spend at most 9 bits on a literal, so 100000 bytes take up to 112500, plus 64
    // for the framing.
    EXPECT_LT(sizes[2], 100000u * 9 / 8 + 64) << "noise grows by at most the 9-bit literals";
}

}  // namespace
